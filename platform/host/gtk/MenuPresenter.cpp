#include "platform/host/gtk/MenuPresenter.h"

#include <algorithm>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/host/gtk/KeyModifiers.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/TextField.h"

namespace platform::host::gtk {

namespace {

constexpr const char* kItemKey = "korv-menu-item";
constexpr const char* kControlKey = "korv-menu-control";

template <class T>
void keep(GtkWidget* shown, const char* key, Ref<T> object) {
    g_object_set_data_full(G_OBJECT(shown), key, new Ref<T>(std::move(object)),
                           +[](gpointer kept) { delete static_cast<Ref<T>*>(kept); });
}

template <class T>
Ref<T> kept(GtkWidget* shown, const char* key) {
    const auto* object = static_cast<const Ref<T>*>(g_object_get_data(G_OBJECT(shown), key));
    return object != nullptr ? *object : nullptr;
}

// The key beside an item, drawn as GTK draws its accelerators.
void showKey(GtkWidget* shown, const ui::MenuItem& item) {
    if (item.keyEquivalent().empty()) return;
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(shown));
    if (label == nullptr || !GTK_IS_ACCEL_LABEL(label)) return;
    const uint64_t flags = item.keyEquivalentModifierMask();
    guint modifiers = 0;
    if ((flags & ui::ModifierFlag::Control) != 0) modifiers |= GDK_CONTROL_MASK;
    if ((flags & ui::ModifierFlag::Option) != 0) modifiers |= GDK_MOD1_MASK;
    if ((flags & ui::ModifierFlag::Shift) != 0) modifiers |= GDK_SHIFT_MASK;
    if ((flags & ui::ModifierFlag::Command) != 0) modifiers |= GDK_SUPER_MASK;
    const guint key = gdk_unicode_to_keyval(g_utf8_get_char(item.keyEquivalent().c_str()));
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, static_cast<GdkModifierType>(modifiers));
}

// The controls and texts of an item's view, in their order: a checkbox or
// a button is an entry that clicks it, a label a line that cannot be chosen.
void appendViewLines(const ui::View& view, std::vector<MenuPresenter::Line>& lines) {
    using Kind = MenuPresenter::Line::Kind;
    if (view.isHidden()) return;
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
        MenuPresenter::Line line;
        line.kind = button->buttonType() == ui::ButtonType::Switch ? Kind::Checkbox : Kind::Button;
        line.source = const_cast<ui::Button&>(*button).shared_from_this();
        line.text = button->title();
        line.enabled = button->isEnabled();
        line.on = button->state() == ui::ControlState::On;
        lines.push_back(std::move(line));
        return;
    }
    if (const auto* label = dynamic_cast<const ui::TextField*>(&view); label != nullptr && !label->isEditable()) {
        if (!label->stringValue().empty()) {
            MenuPresenter::Line line;
            line.kind = Kind::Text;
            line.source = const_cast<ui::TextField&>(*label).shared_from_this();
            line.text = label->stringValue();
            line.enabled = false;
            lines.push_back(std::move(line));
        }
        return;
    }
    for (const auto& subview : view.subviews()) appendViewLines(*subview, lines);
}

// Sets an entry's words and state; a checkbox set so is no person's click
// (the presenters are syncing).
void showLine(GtkWidget* shown, const MenuPresenter::Line& line) {
    using Kind = MenuPresenter::Line::Kind;
    if (line.kind == Kind::Separator) return;
    gtk_menu_item_set_label(GTK_MENU_ITEM(shown), line.text.c_str());
    gtk_widget_set_sensitive(shown, line.enabled ? TRUE : FALSE);
    if (line.kind == Kind::Checkbox) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(shown), line.on ? TRUE : FALSE);
}

}  // namespace

std::vector<MenuPresenter::Line> MenuPresenter::linesOf(const ui::Menu& menu) {
    std::vector<Line> lines;
    for (const auto& item : menu.items()) {
        if (item->isHidden()) continue;
        if (item->view()) {
            appendViewLines(*item->view(), lines);
            continue;
        }
        Line line;
        line.kind = item->isSeparatorItem() ? Line::Kind::Separator
                    : item->hasSubmenu()    ? Line::Kind::Submenu
                                            : Line::Kind::Item;
        line.source = item;
        line.text = item->title();
        line.enabled = item->isEnabled();
        lines.push_back(std::move(line));
    }
    return lines;
}

MenuPresenter::MenuPresenter(Ref<ui::Menu> menu, PresenterContext& context, GtkWidget* anchor)
    : menu_(std::move(menu)),
      context_(context),
      shown_(buildMenu(*menu_)),
      gtkMenu_(shown_->gtk),
      anchor_(anchor),
      anchored_(anchor != nullptr) {
    g_object_ref_sink(gtkMenu_);
    g_signal_connect(gtkMenu_, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer self) {
                         static_cast<MenuPresenter*>(self)->dismissed();
                     }),
                     this);
    g_signal_connect(gtkMenu_, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer self) {
                         return static_cast<MenuPresenter*>(self)->keyPressed(*key);
                     }),
                     this);
    if (anchored_) {
        g_object_add_weak_pointer(G_OBJECT(anchor_), reinterpret_cast<gpointer*>(&anchor_));
    }
    popUp();
}

MenuPresenter::~MenuPresenter() {
    if (anchor_ != nullptr) g_object_remove_weak_pointer(G_OBJECT(anchor_), reinterpret_cast<gpointer*>(&anchor_));
    if (retrySource_ != 0) g_source_remove(retrySource_);
    if (closeSource_ != 0) g_source_remove(closeSource_);
    forget(*shown_);
    g_signal_handlers_disconnect_by_data(gtkMenu_, this);
    gtk_widget_destroy(gtkMenu_);
    g_object_unref(gtkMenu_);
}

std::unique_ptr<MenuPresenter::ShownMenu> MenuPresenter::buildMenu(const ui::Menu& menu) {
    auto shown = std::make_unique<ShownMenu>();
    shown->gtk = gtk_menu_new();
    fill(*shown, linesOf(menu));
    return shown;
}

void MenuPresenter::fill(ShownMenu& shown, std::vector<Line> lines) {
    using Kind = Line::Kind;
    for (Line& line : lines) {
        Shown entry;
        if (line.kind == Kind::Separator) {
            entry.widget = gtk_separator_menu_item_new();
        } else {
            entry.widget = line.kind == Kind::Checkbox ? gtk_check_menu_item_new_with_label(line.text.c_str())
                                                       : gtk_menu_item_new_with_label(line.text.c_str());
            showLine(entry.widget, line);
        }
        if (line.kind == Kind::Submenu) {
            entry.submenu = buildMenu(*static_cast<const ui::MenuItem&>(*line.source).submenu());
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(entry.widget), entry.submenu->gtk);
        } else if (line.kind == Kind::Item) {
            showKey(entry.widget, static_cast<const ui::MenuItem&>(*line.source));
        }
        if (line.kind == Kind::Item || line.kind == Kind::Button || line.kind == Kind::Checkbox) {
            g_signal_connect(entry.widget, "activate", G_CALLBACK(+[](GtkMenuItem* activated, gpointer self) {
                                 static_cast<MenuPresenter*>(self)->chosen(GTK_WIDGET(activated));
                             }),
                             this);
            if (line.kind == Kind::Item) {
                keep(entry.widget, kItemKey, std::static_pointer_cast<ui::MenuItem>(line.source));
            } else {
                keep(entry.widget, kControlKey, std::static_pointer_cast<ui::Button>(line.source));
            }
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(shown.gtk), entry.widget);
        gtk_widget_show(entry.widget);
        entry.line = std::move(line);
        shown.entries.push_back(std::move(entry));
    }
}

// The entries that stayed in place take their new words and state; where one
// came, went or moved, the menu is filled again.
void MenuPresenter::follow(ShownMenu& shown, const ui::Menu& menu) {
    std::vector<Line> lines = linesOf(menu);
    const bool samePlaces = std::equal(lines.begin(), lines.end(), shown.entries.begin(), shown.entries.end(),
                                       [](const Line& line, const Shown& entry) { return line.samePlace(entry.line); });
    if (!samePlaces) {
        forget(shown);
        for (Shown& entry : shown.entries) gtk_widget_destroy(entry.widget);
        shown.entries.clear();
        fill(shown, std::move(lines));
        fitWindow(shown.gtk, true);
        return;
    }
    bool reworded = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        Shown& entry = shown.entries[i];
        if (lines[i].text != entry.line.text || lines[i].enabled != entry.line.enabled || lines[i].on != entry.line.on) {
            reworded = reworded || lines[i].text != entry.line.text;
            showLine(entry.widget, lines[i]);
            entry.line = std::move(lines[i]);
        }
        if (entry.submenu) follow(*entry.submenu, *static_cast<const ui::MenuItem&>(*entry.line.source).submenu());
    }
    // A longer line widens it; a shorter one leaves it as wide, so that a
    // countdown's digits do not make it narrower and wider each second.
    if (reworded) fitWindow(shown.gtk, false);
}

// A popped-up menu's window keeps the size it opened with: it is sized
// again for its entries (larger only, unless told it may shrink) and placed
// again where it was opened.
void MenuPresenter::fitWindow(GtkWidget* gtkMenu, bool mayShrink) {
    GtkWidget* top = gtk_widget_get_toplevel(gtkMenu);
    GdkWindow* window = gtk_widget_get_visible(gtkMenu) ? gtk_widget_get_window(top) : nullptr;
    if (window == nullptr) return;
    GtkRequisition natural{};
    gtk_widget_get_preferred_size(top, nullptr, &natural);
    const int width = gdk_window_get_width(window);
    const int height = gdk_window_get_height(window);
    const int fitWidth = mayShrink ? natural.width : std::max(width, natural.width);
    const int fitHeight = mayShrink ? natural.height : std::max(height, natural.height);
    if (fitWidth == width && fitHeight == height) return;
    gdk_window_resize(window, fitWidth, fitHeight);
    gtk_menu_reposition(GTK_MENU(gtkMenu));
}

// Its entries no longer tell this presenter of a person's choice.
void MenuPresenter::forget(ShownMenu& shown) {
    for (Shown& entry : shown.entries) {
        g_signal_handlers_disconnect_by_data(entry.widget, this);
        if (entry.submenu) forget(*entry.submenu);
    }
}

void MenuPresenter::sync() {
    const SyncScope syncing(context_);
    follow(*shown_, *menu_);
}

// GTK places a menu and takes the pointer and keyboard by the event that
// opened it. A menu the program opened after the person's act (a hotkey, a
// choice handled on a later loop pass) has none: a press of the button at
// the pointer, now, stands for it.
GdkEvent* MenuPresenter::openingEvent(GtkWidget* anchor) {
    if (GdkEvent* current = gtk_get_current_event()) return current;
    GdkDisplay* display = anchor != nullptr ? gtk_widget_get_display(anchor) : gdk_display_get_default();
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    GdkWindow* window = anchor != nullptr && gtk_widget_get_window(anchor) != nullptr
                            ? gtk_widget_get_window(anchor)
                            : gdk_screen_get_root_window(gdk_display_get_default_screen(display));
    GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.button = 1;
    gdk_window_get_device_position_double(window, pointer, &event->button.x, &event->button.y, nullptr);
    gdk_device_get_position_double(pointer, nullptr, &event->button.x_root, &event->button.y_root);
    gdk_event_set_device(event, pointer);
    return event;
}

void MenuPresenter::chosen(GtkWidget* shownItem) {
    if (const auto control = kept<ui::Button>(shownItem, kControlKey)) {
        context_.act([&] { context_.input.click(*control); });
    } else if (const auto item = kept<ui::MenuItem>(shownItem, kItemKey)) {
        context_.act([&] { context_.input.chooseMenuItem(item); });
    }
}

// The keys beside the items work while the menu holds the keyboard, and so
// do the global shortcuts, whose own grabs hear nothing meanwhile: the
// show-menu hotkey closes the menu it opened.
gboolean MenuPresenter::keyPressed(const GdkEventKey& key) {
    const gunichar character = gdk_keyval_to_unicode(gdk_keyval_to_lower(key.keyval));
    const uint64_t modifiers = modifierFlagsOf(key.state);
    if (character != 0 && modifiers != 0) {
        char text[8] = {};
        g_unichar_to_utf8(character, text);
        if (const auto item = context_.application.menuTracking().itemForKeyEquivalent(text, modifiers)) {
            context_.act([&] { context_.input.chooseMenuItem(item); });
            return TRUE;
        }
    }
    // Read as the recorder read the keys when they were recorded.
    const auto shortcut = ui::recorderKeyOf({key.keyval, key.state}).shortcut;
    if (!context_.globalShortcut || !shortcut) return FALSE;
    bool pressed = false;
    context_.act([&] { pressed = context_.globalShortcut(*shortcut); });
    return pressed ? TRUE : FALSE;
}

// GTK opens a menu only with the pointer and the keyboard grabbed, and gives
// up at once where another client holds either: so it does while the key of
// a hotkey is down, the hotkey's own grab holding the keyboard until the key
// is let go. The menu is asked again a moment later, a few seconds at most.
void MenuPresenter::popUp() {
    if (anchored_ && anchor_ == nullptr) {
        dismissed();  // its control went meanwhile
        return;
    }
    GdkEvent* opening = openingEvent(anchor_);
    if (anchor_ != nullptr) {
        gtk_menu_popup_at_widget(GTK_MENU(gtkMenu_), anchor_, GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, opening);
    } else {
        gtk_menu_popup_at_pointer(GTK_MENU(gtkMenu_), opening);
    }
    gdk_event_free(opening);
    if (gtk_widget_get_visible(gtk_widget_get_toplevel(gtkMenu_))) return;
    if (++attempts_ >= kMostAttempts) {
        context_.application.log().write("A menu could not open: another program holds the keyboard or the pointer");
        dismissed();
        return;
    }
    retrySource_ = g_timeout_add(
        kRetryMilliseconds,
        +[](gpointer self) -> gboolean {
            auto* presenter = static_cast<MenuPresenter*>(self);
            presenter->retrySource_ = 0;
            presenter->popUp();
            return G_SOURCE_REMOVE;
        },
        this);
}

// The menu goes before its item is activated: the close waits for the choice.
void MenuPresenter::dismissed() {
    if (closeSource_ != 0) return;
    closeSource_ = g_idle_add(
        +[](gpointer self) -> gboolean {
            auto* presenter = static_cast<MenuPresenter*>(self);
            presenter->closeSource_ = 0;
            if (presenter->context_.application.menuTracking().openMenu() == presenter->menu_) {
                presenter->context_.act([presenter] { presenter->context_.input.closeMenu(); });
            }
            return G_SOURCE_REMOVE;
        },
        this);
}

}  // namespace platform::host::gtk
