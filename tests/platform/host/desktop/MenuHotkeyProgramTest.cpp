// The show-menu hotkey on the real program, pressed as a keyboard presses it
// (the X server's test extension): where no panel opens the item's menu,
// the menu that the hotkey shows is the person's way in, so it must open at
// every press, not only when the key happened to be let go in time.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/Event.h"
#include "platform/ui/Shortcut.h"
#include "tests/platform/host/desktop/ProgramOnDesktop.h"

// Last: the X headers define macros (Bool, None) that clash with our names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

namespace ui = platform::ui;

constexpr int kPresses = 20;

std::string showMenuHotkeyEntry() {
    const auto key = ui::Shortcut::forKey("m", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    return "<key>ShowMenuHotkey</key><dict><key>keyCode</key><integer>" + std::to_string(key.keyCode) +
           "</integer><key>modifierFlags</key><integer>" + std::to_string(key.modifierFlags) +
           "</integer><key>characters</key><string>m</string></dict>";
}

// Whether a menu window is mapped on the display: a window of its own the
// window manager leaves alone (override-redirect), typed as a menu.
bool menuWindowMapped(xcb_connection_t* connection) {
    const auto atom = [connection](const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::string(name).size()), name), nullptr);
        const xcb_atom_t found = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        free(reply);
        return found;
    };
    const xcb_atom_t typeProperty = atom("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t popupMenu = atom("_NET_WM_WINDOW_TYPE_POPUP_MENU");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    bool mapped = false;
    if (auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !mapped; ++i) {
            auto* attributes =
                xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[i]), nullptr);
            const bool candidate = attributes != nullptr && attributes->override_redirect != 0 &&
                                   attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            if (!candidate) continue;
            auto* type = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, children[i], typeProperty, XCB_ATOM_ATOM, 0, 8), nullptr);
            if (type != nullptr) {
                const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(type));
                const int count = xcb_get_property_value_length(type) / static_cast<int>(sizeof(xcb_atom_t));
                for (int t = 0; t < count; ++t) mapped = mapped || types[t] == popupMenu;
            }
            free(type);
        }
        free(tree);
    }
    return mapped;
}

// Waits, bounded, for the menu window to be mapped (or gone).
bool waitForMenu(xcb_connection_t* connection, bool shown, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (menuWindowMapped(connection) != shown) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void pressKey(Display* display, KeySym key, const std::vector<KeySym>& modifiers) {
    const auto fake = [display](KeySym symbol, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False, CurrentTime);
    };
    for (const KeySym modifier : modifiers) fake(modifier, true);
    fake(key, true);
    fake(key, false);
    for (const KeySym modifier : modifiers) fake(modifier, false);
    XSync(display, False);
}

int refusedGrabs = 0;
int countRefusal(Display*, XErrorEvent*) {
    ++refusedGrabs;
    return 0;
}

// Whether the program holds its grab of the key already: a grab of our own is refused.
bool grabbedByProgram(Display* display, KeySym key) {
    const int before = refusedGrabs;
    const auto previous = XSetErrorHandler(&countRefusal);
    const KeyCode code = XKeysymToKeycode(display, key);
    XGrabKey(display, code, ControlMask | Mod1Mask, DefaultRootWindow(display), True, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    const bool held = refusedGrabs > before;
    if (!held) XUngrabKey(display, code, ControlMask | Mod1Mask, DefaultRootWindow(display));
    XSync(display, False);
    XSetErrorHandler(previous);
    return held;
}

TEST(MenuHotkeyProgramTest, TheShowMenuHotkeyOpensTheMenuAtEveryPress) {
    const std::string preferences = std::string(ProgramOnDesktop::kNoWelcomeWindow) + showMenuHotkeyEntry();
    // No watcher: no panel shows status items, as on a desktop without a tray.
    ProgramOnDesktop desktop({"logind", "screensaver"}, preferences.c_str());
    ASSERT_TRUE(desktop.ready());
    const auto korvane = desktop.start();
    ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();

    Display* keyboard = XOpenDisplay(desktop.display.name().c_str());
    ASSERT_NE(keyboard, nullptr);
    xcb_connection_t* looker = xcb_connect(desktop.display.name().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(looker), 0);

    const auto grabEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!grabbedByProgram(keyboard, XK_m) && std::chrono::steady_clock::now() < grabEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(grabbedByProgram(keyboard, XK_m)) << korvane->log();

    // A person's pace, and presses as quick as the menu allows; closed by
    // Escape, or by the hotkey again, which the open menu's grab of the
    // keyboard keeps from the hotkey's own grab.
    const struct {
        const char* how;
        std::chrono::milliseconds pause;
        KeySym closeKey;
        std::vector<KeySym> closeModifiers;
    } paces[] = {{"a person's pace, closed by Escape", std::chrono::milliseconds(300), XK_Escape, {}},
                 {"50 ms apart, closed by the hotkey", std::chrono::milliseconds(50), XK_m, {XK_Control_L, XK_Alt_L}}};
    for (const auto& pace : paces) {
        SCOPED_TRACE(pace.how);
        int opened = 0;
        for (int press = 0; press < kPresses; ++press) {
            pressKey(keyboard, XK_m, {XK_Control_L, XK_Alt_L});
            if (!waitForMenu(looker, true)) continue;
            ++opened;
            pressKey(keyboard, pace.closeKey, pace.closeModifiers);
            ASSERT_TRUE(waitForMenu(looker, false)) << "press " << press << "\n" << korvane->log();
            std::this_thread::sleep_for(pace.pause);
        }
        EXPECT_EQ(opened, kPresses) << korvane->log();
    }

    xcb_disconnect(looker);
    XCloseDisplay(keyboard);
    korvane->readAvailableLog();
}

}  // namespace
