#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "platform/foundation/Object.h"
#include "platform/host/gtk/PresenterContext.h"
#include "platform/ui/Toolbar.h"

namespace platform::host::gtk {

// A window's toolbar as a row of toggle buttons (image over label), the
// selected item pressed; a person's click takes the toolbar's user path.
class ToolbarPresenter {
public:
    ToolbarPresenter(Ref<ui::Toolbar> toolbar, PresenterContext& context);
    ~ToolbarPresenter();
    ToolbarPresenter(const ToolbarPresenter&) = delete;
    ToolbarPresenter& operator=(const ToolbarPresenter&) = delete;

    GtkWidget* widget() const { return box_; }
    const Ref<ui::Toolbar>& toolbar() const { return toolbar_; }
    void sync();
    // The button of the item, or nullptr.
    GtkWidget* buttonFor(std::string_view identifier) const;

private:
    void clicked(GtkWidget* button);

    Ref<ui::Toolbar> toolbar_;
    PresenterContext& context_;
    GtkWidget* box_;
    std::vector<std::pair<Ref<ui::ToolbarItem>, GtkWidget*>> buttons_;
};

}  // namespace platform::host::gtk
