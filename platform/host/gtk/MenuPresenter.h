#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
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
// one, takes the menu tracking's user paths. While it is open it follows the
// menu: changed words and states are set on the entries shown, and a menu
// whose entries came, went or moved is filled again.
class MenuPresenter {
public:
    // anchor: the widget to open at; nullptr opens at the pointer.
    MenuPresenter(Ref<ui::Menu> menu, PresenterContext& context, GtkWidget* anchor);
    ~MenuPresenter();
    MenuPresenter(const MenuPresenter&) = delete;
    MenuPresenter& operator=(const MenuPresenter&) = delete;

    const Ref<ui::Menu>& menu() const { return menu_; }
    // Brings what is shown up to the menu now.
    void sync();

    // What one entry shows, read from the menu: what it stands for (an item,
    // a submenu's item, a control of an item's view, a line of its text, a
    // separator) and its words and state.
    struct Line {
        enum class Kind { Item, Submenu, Button, Checkbox, Text, Separator };
        Kind kind = Kind::Item;
        Ref<Object> source;
        std::string text;
        bool enabled = true;
        bool on = false;
        // Whether the other is the same entry in the same place, its words and state aside.
        bool samePlace(const Line& other) const { return kind == other.kind && source == other.source; }
    };
    // The entries of a menu as it shows them, submenus apart.
    static std::vector<Line> linesOf(const ui::Menu& menu);

private:
    // A GTK menu and what its entries show; a submenu's entry has its own.
    struct Shown;
    struct ShownMenu {
        GtkWidget* gtk = nullptr;
        std::vector<Shown> entries;
    };
    struct Shown {
        Line line;
        GtkWidget* widget = nullptr;
        std::unique_ptr<ShownMenu> submenu;
    };

    std::unique_ptr<ShownMenu> buildMenu(const ui::Menu& menu);
    void fill(ShownMenu& shown, std::vector<Line> lines);
    void follow(ShownMenu& shown, const ui::Menu& menu);
    void forget(ShownMenu& shown);
    static void fitWindow(GtkWidget* gtkMenu, bool mayShrink);
    static GdkEvent* openingEvent(GtkWidget* anchor);
    void chosen(GtkWidget* shownItem);
    gboolean keyPressed(const GdkEventKey& key);
    void dismissed();
    void popUp();

    static constexpr guint kRetryMilliseconds = 50;
    static constexpr int kMostAttempts = 100;

    Ref<ui::Menu> menu_;
    PresenterContext& context_;
    std::unique_ptr<ShownMenu> shown_;
    GtkWidget* gtkMenu_;
    guint closeSource_ = 0;
    // The widget it opens at, cleared should it go while the menu waits to open.
    GtkWidget* anchor_;
    bool anchored_;
    guint retrySource_ = 0;
    int attempts_ = 0;
};

}  // namespace platform::host::gtk
