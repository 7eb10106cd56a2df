// The status menu as the show-menu hotkey opens it: no panel can be asked
// to open its item's menu, so GTK draws the same menu at the pointer, with
// no key beside an item but the recorded hotkeys that work, and those keys
// act while the menu holds the keyboard.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SessionStartCode.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "features/scripting/ScriptOperations.h"
#include "platform/foundation/Strings.h"
#include "platform/host/gtk/GtkPresenters.h"
#include "platform/host/gtk/MenuPresenter.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/ShortcutRecorder.h"
#include "tests/app/SessionFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/PresentedOnScreen.h"
#include "tests/gtk/ShownByGtk.h"
#include "tests/gtk/ToolkitComplaints.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"

namespace gtk = platform::host::gtk;
namespace ui = platform::ui;

namespace {

class StatusMenuOnScreen : public PresentedOnScreen<SessionFixture> {
protected:
    // The menu on screen: the GTK menu of a mapped pop-up window.
    static GtkWidget* shownMenu() {
        GList* windows = gtk_window_list_toplevels();
        GtkWidget* found = nullptr;
        for (GList* window = windows; window != nullptr; window = window->next) {
            GtkWidget* top = GTK_WIDGET(window->data);
            GtkWidget* child = GTK_IS_BIN(top) ? gtk_bin_get_child(GTK_BIN(top)) : nullptr;
            if (gtk_widget_get_mapped(top) && child != nullptr && GTK_IS_MENU(child)) found = child;
        }
        g_list_free(windows);
        return found;
    }
    // Each entry's text and the key GTK draws beside it ("" for none).
    static std::map<std::string, std::string> entries(GtkWidget* menu) {
        std::map<std::string, std::string> shown;
        GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
        for (GList* child = children; child != nullptr; child = child->next) {
            GtkWidget* label = GTK_IS_BIN(child->data) ? gtk_bin_get_child(GTK_BIN(child->data)) : nullptr;
            if (label == nullptr || !GTK_IS_LABEL(label)) continue;
            std::string key;
            if (GTK_IS_ACCEL_LABEL(label)) {
                guint keyval = 0;
                GdkModifierType modifiers{};
                gtk_accel_label_get_accel(GTK_ACCEL_LABEL(label), &keyval, &modifiers);
                if (keyval != 0) {
                    gchar* name = gtk_accelerator_get_label(keyval, modifiers);
                    key = name;
                    g_free(name);
                }
            }
            shown[gtk_label_get_text(GTK_LABEL(label))] = key;
        }
        g_list_free(children);
        return shown;
    }
    // What a drawn menu shows, entry by entry: its words, whether it can be
    // chosen and, for a checkbox, whether it is ticked; each submenu after its entry.
    static std::vector<std::string> drawnLines(GtkWidget* menu) {
        std::vector<std::string> lines;
        GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
        for (GList* child = children; child != nullptr; child = child->next) {
            GtkWidget* entry = GTK_WIDGET(child->data);
            if (!gtk_widget_get_visible(entry)) continue;
            if (GTK_IS_SEPARATOR_MENU_ITEM(entry)) {
                lines.push_back("---");
                continue;
            }
            std::string line = gtk_menu_item_get_label(GTK_MENU_ITEM(entry));
            line += gtk_widget_get_sensitive(entry) ? "" : " (off)";
            if (GTK_IS_CHECK_MENU_ITEM(entry)) line += gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(entry)) ? " [x]" : " [ ]";
            lines.push_back(line);
            if (GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(entry))) {
                for (const std::string& inner : drawnLines(submenu)) lines.push_back("  " + inner);
            }
        }
        g_list_free(children);
        return lines;
    }
    // The same, as the menu itself says it now.
    static std::vector<std::string> menuLines(const ui::Menu& menu) {
        using Kind = gtk::MenuPresenter::Line::Kind;
        std::vector<std::string> lines;
        for (const auto& line : gtk::MenuPresenter::linesOf(menu)) {
            if (line.kind == Kind::Separator) {
                lines.push_back("---");
                continue;
            }
            lines.push_back(line.text + (line.enabled ? "" : " (off)") +
                            (line.kind == Kind::Checkbox ? (line.on ? " [x]" : " [ ]") : ""));
            if (line.kind == Kind::Submenu) {
                for (const std::string& inner : menuLines(*static_cast<const ui::MenuItem&>(*line.source).submenu())) {
                    lines.push_back("  " + inner);
                }
            }
        }
        return lines;
    }
};

// The menu GTK draws (the hotkey's, and the one a panel's click opens where
// the panel does not show it) follows what changes while it is open, as a
// panel's menu does: the countdown line each second, a checkbox ticked
// elsewhere, the session's section going when it ends.
TEST_F(StatusMenuOnScreen, TheDrawnMenuFollowsTheSessionWhileItIsOpen) {
    const auto showKey = ui::Shortcut::forKey("m", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    ASSERT_TRUE(user().recordShortcut(*app().hotkeys().showMenuRecorder, showKey));
    app().status().showDetails.set(true);
    start(1800);
    ASSERT_EQ(user().pressHotkey(showKey), 1u);
    advance(0.05);
    GtkWidget* menu = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (menu = shownMenu()) != nullptr; }));
    const ui::Menu& model = *app().status().statusMenu;
    const auto opened = drawnLines(menu);
    ASSERT_EQ(opened, menuLines(model));

    const auto drawnAsSaid = [&] { return drawnLines(menu) == menuLines(model); };
    advance(1.0);
    EXPECT_TRUE(pumpUntil(drawnAsSaid, 2.0)) << ::testing::PrintToString(drawnLines(menu));
    EXPECT_NE(drawnLines(menu), opened) << "a second later the countdown line says another time";

    const auto beforeToggle = drawnLines(menu);
    app().scripting().allowDisplaySleep();
    advance(0.05);
    EXPECT_TRUE(pumpUntil(drawnAsSaid, 2.0)) << ::testing::PrintToString(drawnLines(menu));
    EXPECT_NE(drawnLines(menu), beforeToggle) << "the session's checkbox is ticked where it is drawn";
    EXPECT_TRUE(app().scripting().displaySleepAllowed()) << "ticking the drawn checkbox is no click of the person's";

    const size_t withSession = drawnLines(menu).size();
    const auto windowHeight = [&] { return gdk_window_get_height(gtk_widget_get_window(gtk_widget_get_toplevel(menu))); };
    const int tall = windowHeight();
    app().scripting().endSession();
    advance(0.05);
    EXPECT_TRUE(pumpUntil(drawnAsSaid, 2.0)) << ::testing::PrintToString(drawnLines(menu));
    EXPECT_LT(drawnLines(menu).size(), withSession) << "the session's section went with it";
    EXPECT_TRUE(pumpUntil([&] { return windowHeight() < tall; }, 2.0)) << "no empty rows left below the menu's entries";
    EXPECT_EQ(shownMenu(), menu) << "the same menu stays open";
    ASSERT_TRUE(user().closeMenu());
}

TEST_F(StatusMenuOnScreen, TheShowMenuHotkeyOpensTheMenuWithTheKeysThatWork) {
    const auto showKey = ui::Shortcut::forKey("m", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    const auto endKey = ui::Shortcut::forKey("e", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    ASSERT_TRUE(user().recordShortcut(*app().hotkeys().showMenuRecorder, showKey));
    ASSERT_TRUE(user().recordShortcut(*app().hotkeys().endRecorder, endKey));
    app().status().showDetails.set(false);
    start(SessionStartIndefinite);

    ASSERT_EQ(user().pressHotkey(showKey), 1u);
    advance(0.05);
    GtkWidget* menu = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (menu = shownMenu()) != nullptr; })) << "the hotkey shows the menu";
    EXPECT_EQ(sim().application->menuTracking().openMenu(), app().status().statusMenu);
    GtkDesktop::screenshot(GTK_WINDOW(gtk_widget_get_toplevel(menu)), "status-menu-by-hotkey");

    const auto shown = entries(menu);
    const auto& strings = *sim().strings;
    for (const char* key : {"statbar_mi_indefinitely", "statbar_mi_other_time", "statbar_mi_preferences",
                            "statbar_mi_quit"}) {
        ASSERT_EQ(shown.count(strings.localized(key)), 1u) << key;
        EXPECT_EQ(shown.at(strings.localized(key)), "") << key << ": no key that a panel cannot deliver";
    }
    const std::string endTitle = strings.localized("gen_use_end_session");
    ASSERT_EQ(shown.count(endTitle), 1u);
    EXPECT_NE(shown.at(endTitle), "") << "the recorded end hotkey beside the End item";
    for (const auto& [text, key] : shown) {
        if (text != endTitle) {
            EXPECT_EQ(key, "") << text;
        }
    }

    // The end hotkey, pressed while the menu holds the keyboard, ends the session and closes the menu.
    GtkDesktop::shared()->pressKeyWith({GDK_KEY_Control_L, GDK_KEY_Alt_L}, GDK_KEY_e);
    EXPECT_TRUE(pumpUntil([&] { return !active(); }));
    EXPECT_TRUE(pumpUntil([&] { return shownMenu() == nullptr && !sim().application->menuTracking().isTracking(); }));
}

// The show-menu hotkey closes the menu it opened: pressed while the menu
// holds the keyboard, its keys are read as the recorder read them, whatever
// the key (Shift changes Tab's symbol; BackSpace types no character of its own).
TEST_F(StatusMenuOnScreen, TheShowMenuHotkeyClosesTheMenuItOpenedWhateverItsKey) {
    presenters_->handGlobalShortcutsTo(*sim().hotkeys);
    const struct {
        const char* keys;
        ui::Shortcut recorded;
        std::vector<guint> held;
        guint key;
    } cases[] = {
        {"Ctrl+Alt+M", ui::Shortcut::forKey("m", ui::ModifierFlag::Control | ui::ModifierFlag::Option),
         {GDK_KEY_Control_L, GDK_KEY_Alt_L}, GDK_KEY_m},
        {"Ctrl+Shift+Tab", ui::Shortcut::forKey("\t", ui::ModifierFlag::Control | ui::ModifierFlag::Shift),
         {GDK_KEY_Control_L, GDK_KEY_Shift_L}, GDK_KEY_Tab},
        {"Ctrl+BackSpace", ui::Shortcut::forKey("\x7f", ui::ModifierFlag::Control), {GDK_KEY_Control_L},
         GDK_KEY_BackSpace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_TRUE(user().recordShortcut(*app().hotkeys().showMenuRecorder, c.recorded));
        ASSERT_EQ(user().pressHotkey(c.recorded), 1u);
        advance(0.05);
        ASSERT_TRUE(pumpUntil([&] { return shownMenu() != nullptr; })) << "the hotkey shows the menu";
        if (c.held.size() == 1) {
            GtkDesktop::shared()->pressKeyWith({c.held[0]}, c.key);
        } else {
            GtkDesktop::shared()->pressKeyWith({c.held[0], c.held[1]}, c.key);
        }
        EXPECT_TRUE(pumpUntil([&] { return shownMenu() == nullptr && !sim().application->menuTracking().isTracking(); }))
            << "the menu stays open";
        if (shownMenu() != nullptr) user().closeMenu();
    }
}

// A menu popped up from a control after the click was handled (the
// exceptions' "+") has no event of its own to open by: it opens all the
// same, without the toolkit's complaint.
TEST_F(StatusMenuOnScreen, AMenuOpenedAfterItsClickOpensWithoutAComplaint) {
    struct Heard {
        int complaints = 0;
    } heard;
    const guint handler = g_log_set_handler(
        "Gtk", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
        +[](const gchar*, GLogLevelFlags, const gchar* message, gpointer data) {
            if (std::string(message).find("trigger event") != std::string::npos) ++static_cast<Heard*>(data)->complaints;
        },
        &heard);
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, 101));
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "0General"));
    ASSERT_TRUE(pumpUntil([&] { return presenters_->widgetOf(*app().screenSaver().exceptionsButton) != nullptr; }));
    ASSERT_TRUE(user().click(*app().screenSaver().exceptionsButton));
    ASSERT_TRUE(pumpUntil([&] { return presenters_->widgetOf(*app().screenSaverExceptions().ssExcAddRemove) != nullptr; }));
    ASSERT_TRUE(user().clickSegment(*app().screenSaverExceptions().ssExcAddRemove, 0));
    ASSERT_EQ(sim().application->menuTracking().openMenu(), app().screenSaverExceptions().ssExcRunAppMenu);
    EXPECT_TRUE(pumpUntil([&] { return shownMenu() != nullptr; })) << "the menu of applications shows";
    g_log_remove_handler("Gtk", handler);
    EXPECT_EQ(heard.complaints, 0);
    ASSERT_TRUE(user().closeMenu());
}

// "While File is Downloading…" chosen in the menu the hotkey opens: the
// desktop's file chooser comes, titled with what to choose, the person cancels it, and the menu, the
// chooser and everything under them go without the toolkit's complaint (a
// menu destroyed while its own item was still being chosen).
TEST_F(StatusMenuOnScreen, TheDownloadChooserChosenInTheMenuClosesWithoutAComplaint) {
    const auto showKey = ui::Shortcut::forKey("m", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    ASSERT_TRUE(user().recordShortcut(*app().hotkeys().showMenuRecorder, showKey));
    defaults().setBool("Show Download Timeout", false);
    // While the panel runs, GTK draws the chooser and the person cancels it
    // once it has been on screen for a moment.
    bool cancelled = false;
    int passesShown = 0;
    std::string chooserTitle;
    answerModalRunsOnScreen([&] {
        GtkWidget* dialog = shown::fileChooser();
        if (dialog != nullptr && !cancelled && ++passesShown == 40) {
            cancelled = true;
            chooserTitle = gtk_window_get_title(GTK_WINDOW(dialog));
            GtkWidget* cancel = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
            GtkDesktop::shared()->click(GtkDesktop::screenPoint(cancel));
        }
    });
    const ToolkitComplaints complaints;

    ASSERT_EQ(user().pressHotkey(showKey), 1u);
    advance(0.05);
    const std::string title = sim().strings->localized("statbar_mi_download");
    GtkWidget* item = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (item = shown::shownMenuItem(title)) != nullptr; })) << "the hotkey shows the menu";
    GtkDesktop::pumpUntil([] { return false; }, 0.3, runModel());
    GtkDesktop::shared()->click(GtkDesktop::screenPoint(item));
    EXPECT_TRUE(pumpUntil(
        [&] {
            return cancelled && shown::fileChooser() == nullptr && shownMenu() == nullptr &&
                   !sim().application->menuTracking().isTracking();
        },
        15.0))
        << (cancelled ? "the chooser or the menu stays" : "the chooser never came");
    GtkDesktop::pumpUntil([] { return false; }, 0.5, runModel());
    EXPECT_TRUE(complaints.heard().empty()) << ::testing::PrintToString(complaints.heard());
    EXPECT_FALSE(active()) << "a cancelled chooser starts no session";
    EXPECT_EQ(chooserTitle, sim().strings->localized("dialog_download_title")) << "the chooser says what to choose";
}

}  // namespace
