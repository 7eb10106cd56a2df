#pragma once

#include <gtk/gtk.h>

#include "platform/foundation/Object.h"
#include "platform/host/gtk/PresenterContext.h"
#include "platform/ui/Menu.h"

namespace platform::host::gtk {

// A menu the application popped up next to a view of a shown window (a +
// control's menu of choices): a GTK menu at that view's widget. A person's
// choice, or closing it without one, takes the menu tracking's user paths.
class MenuPresenter {
public:
    MenuPresenter(Ref<ui::Menu> menu, PresenterContext& context, GtkWidget* anchor);
    ~MenuPresenter();
    MenuPresenter(const MenuPresenter&) = delete;
    MenuPresenter& operator=(const MenuPresenter&) = delete;

    const Ref<ui::Menu>& menu() const { return menu_; }

private:
    void chosen(GtkWidget* shownItem);
    void dismissed();

    Ref<ui::Menu> menu_;
    PresenterContext& context_;
    GtkWidget* gtkMenu_;
    guint closeSource_ = 0;
};

}  // namespace platform::host::gtk
