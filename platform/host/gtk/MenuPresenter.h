#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "platform/foundation/Object.h"
#include "platform/host/gtk/PresenterContext.h"
#include "platform/ui/Menu.h"

namespace platform::host::gtk {

// A menu the application popped up: next to a view of a shown window (a +
// control's menu of choices) a GTK menu at that view's widget; without one
// (the status item's menu, opened by its hotkey) a GTK menu at the pointer.
// Its submenus, the controls and texts of its items' views and the keys of
// its items are shown. A person's choice, click, key, or closing it without
// one, takes the menu tracking's user paths.
class MenuPresenter {
public:
    // anchor: the widget to open at; nullptr opens at the pointer.
    MenuPresenter(Ref<ui::Menu> menu, PresenterContext& context, GtkWidget* anchor);
    ~MenuPresenter();
    MenuPresenter(const MenuPresenter&) = delete;
    MenuPresenter& operator=(const MenuPresenter&) = delete;

    const Ref<ui::Menu>& menu() const { return menu_; }

private:
    GtkWidget* buildMenu(const ui::Menu& menu);
    static GdkEvent* openingEvent(GtkWidget* anchor);
    void chosen(GtkWidget* shownItem);
    gboolean keyPressed(const GdkEventKey& key);
    void dismissed();
    void popUp();

    static constexpr guint kRetryMilliseconds = 50;
    static constexpr int kMostAttempts = 100;

    Ref<ui::Menu> menu_;
    PresenterContext& context_;
    std::vector<GtkWidget*> connected_;  // the entries whose activation is handled here
    GtkWidget* gtkMenu_;
    guint closeSource_ = 0;
    // The widget it opens at, cleared should it go while the menu waits to open.
    GtkWidget* anchor_;
    bool anchored_;
    guint retrySource_ = 0;
    int attempts_ = 0;
};

}  // namespace platform::host::gtk
