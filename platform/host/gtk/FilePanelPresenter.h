#pragma once

#include <gtk/gtk.h>

#include "platform/host/gtk/PresenterContext.h"
#include "platform/ui/SavePanel.h"

namespace platform::host::gtk {

// An open or save panel as the desktop's file chooser (the portal's where the
// desktop offers one, else GTK's own dialog), titled with what to choose and
// its file types named. The person's choice or cancel takes the panel's user
// path; the chooser goes when the panel is no longer up.
class FilePanelPresenter {
public:
    FilePanelPresenter(Ref<ui::SavePanel> panel, PresenterContext& context, GtkWindow* parent);
    ~FilePanelPresenter();
    FilePanelPresenter(const FilePanelPresenter&) = delete;
    FilePanelPresenter& operator=(const FilePanelPresenter&) = delete;

    const Ref<ui::SavePanel>& panel() const { return panel_; }

private:
    void responded(int response);

    Ref<ui::SavePanel> panel_;
    PresenterContext& context_;
    GtkFileChooserNative* chooser_;
};

}  // namespace platform::host::gtk
