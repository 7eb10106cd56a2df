#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/host/gtk/PresenterContext.h"
#include "platform/host/gtk/ViewPresenter.h"
#include "platform/ui/Popover.h"

namespace platform::host::gtk {

// A shown popover as a GTK popover pointing at the view it was shown next
// to, with its content view's tree. The child windows of the popover's
// window (a close button) are drawn over its top left corner. A click
// outside closes it the way the model decides (its behaviour); closed in the
// model, it pops down.
class PopoverPresenter {
public:
    PopoverPresenter(Ref<ui::Popover> popover, PresenterContext& context, GtkWidget* relativeTo);
    ~PopoverPresenter();
    PopoverPresenter(const PopoverPresenter&) = delete;
    PopoverPresenter& operator=(const PopoverPresenter&) = delete;

    const Ref<ui::Popover>& popover() const { return popover_; }
    GtkWidget* widget() const { return popoverWidget_; }
    void sync();
    const ViewPresenter* find(const ui::View& view) const;

private:
    void syncChildWindows();

    Ref<ui::Popover> popover_;
    PresenterContext& context_;
    GtkWidget* popoverWidget_;
    GtkWidget* overlay_;
    std::unique_ptr<ViewPresenter> content_;
    std::vector<std::pair<const ui::Window*, std::unique_ptr<ViewPresenter>>> children_;
};

}  // namespace platform::host::gtk
