#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "platform/host/gtk/PresenterContext.h"
#include "platform/host/gtk/ViewPresenter.h"
#include "platform/ui/Popover.h"

namespace platform::host::gtk {

// A shown popover as a GTK popover pointing at the view it was shown next
// to, with its content view's tree. A click outside closes it the way the
// model decides (its behaviour); closed in the model, it pops down.
class PopoverPresenter {
public:
    PopoverPresenter(Ref<ui::Popover> popover, PresenterContext& context, GtkWidget* relativeTo);
    ~PopoverPresenter();
    PopoverPresenter(const PopoverPresenter&) = delete;
    PopoverPresenter& operator=(const PopoverPresenter&) = delete;

    const Ref<ui::Popover>& popover() const { return popover_; }
    GtkWidget* widget() const { return popoverWidget_; }
    void sync();
    const ViewPresenter* find(const ui::View& view) const { return content_ ? content_->find(view) : nullptr; }

private:
    Ref<ui::Popover> popover_;
    PresenterContext& context_;
    GtkWidget* popoverWidget_;
    std::unique_ptr<ViewPresenter> content_;
};

}  // namespace platform::host::gtk
