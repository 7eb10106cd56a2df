// Global hotkeys through key grabs on an X display of the test's own: keys
// are pressed through the X server's test extension, as a keyboard would.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <thread>

#include "platform/Platform.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/host/hotkeys/HostHotkeys.h"
#include "platform/sim/FixedTextMeasurer.h"
#include "platform/sim/ScriptedProcessRunner.h"
#include "platform/ui/Event.h"
#include "platform/ui/InterfaceServices.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/XvfbDisplay.h"

// Last: the X headers define macros (Bool, None) that clash with our names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/platform/host/HeldKeyGrabs.h"

namespace {

namespace ui = platform::ui;
using ui::ModifierFlag::Control;
using ui::ModifierFlag::Option;

constexpr const char* kKey = "Start Session Hotkey";

// The platform's foundation and interface services on real time, with the
// host's hotkeys.
struct HotkeyHost {
    HotkeyHost() {
        platform.preferencesFolder = preferences.path();
        platform.installFoundation(std::make_unique<platform::RealClock>(),
                                   std::make_unique<platform::Log>(platform::Log::Sink::Capture),
                                   std::make_unique<platform::sim::ScriptedProcessRunner>(), "");
        ui::installInterfaceServices(platform, std::make_unique<platform::sim::FixedTextMeasurer>());
    }

    // Runs the main loop for the time given, or until the condition holds.
    bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            platform.runLoop->runFor(0.02);
        }
        return true;
    }

    TemporaryFolder preferences;
    platform::Platform platform;
};

// A second client of the display: presses keys through the test extension,
// tries grabs of its own to see which keys another client holds, and changes
// the keyboard's mapping.
class Keyboard {
public:
    Keyboard() : display_(XOpenDisplay(nullptr)) {}
    ~Keyboard() {
        if (display_) XCloseDisplay(display_);
    }
    bool ready() const { return display_ != nullptr; }

    // Holds the modifier keys, taps the key, lets go.
    void press(KeySym key, std::initializer_list<KeySym> modifiers) {
        for (const KeySym modifier : modifiers) fake(modifier, true);
        fake(key, true);
        fake(key, false);
        for (const KeySym modifier : modifiers) fake(modifier, false);
        XSync(display_, False);
    }
    void tap(KeySym key) { press(key, {}); }

    // Whether another client holds a grab of the key with Control and Option.
    bool grabbedElsewhere(KeySym key) {
        refused_ = false;
        const auto previous = XSetErrorHandler(&Keyboard::refused);
        const KeyCode code = XKeysymToKeycode(display_, key);
        XGrabKey(display_, code, ControlMask | Mod1Mask, DefaultRootWindow(display_), True, GrabModeAsync,
                 GrabModeAsync);
        XSync(display_, False);
        const bool held = refused_;
        if (!held) XUngrabKey(display_, code, ControlMask | Mod1Mask, DefaultRootWindow(display_));
        XSync(display_, False);
        XSetErrorHandler(previous);
        return held;
    }

    // The key that typed one symbol types the other from now on (the same
    // one: the mapping is only written again); every client hears of it.
    void remap(KeyCode code, KeySym from, KeySym to) {
        int perKey = 0;
        KeySym* symbols = XGetKeyboardMapping(display_, code, 1, &perKey);
        for (int i = 0; i < perKey; ++i) {
            if (symbols[i] == from) symbols[i] = to;
        }
        XChangeKeyboardMapping(display_, code, perKey, symbols, 1);
        XFree(symbols);
        XSync(display_, False);
    }
    KeyCode codeOf(KeySym key) const { return XKeysymToKeycode(display_, key); }

private:
    void fake(KeySym key, bool down) {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, CurrentTime);
    }
    static int refused(Display*, XErrorEvent*) {
        refused_ = true;
        return 0;
    }

    static inline bool refused_ = false;
    Display* display_;
};

// Presses Control+Option+key until its action has run: the grab is made on
// another thread, and a probe by a grab of our own could take the key first.
// Answers the run count once nothing more is coming.
int pressUntilRun(HotkeyHost& host, Keyboard& keyboard, KeySym key, const int& ran) {
    const int before = ran;
    host.runUntil([&] {
        if (ran == before) keyboard.press(key, {XK_Control_L, XK_Alt_L});
        return ran > before;
    });
    host.runUntil([] { return false; }, std::chrono::milliseconds(200));
    return ran;
}

TEST(X11HotkeysTest, ABoundShortcutPressedAnywhereRunsItsActionWhateverTheLockKeys) {
    XvfbDisplay display;
    if (!display.ready()) GTEST_SKIP() << "no virtual X display here";
    HotkeyHost host;
    auto& binder = *host.platform.hotkeys;
    host.platform.defaults->setObject(kKey, ui::Shortcut::forKey("k", Control | Option).toValue());
    int ran = 0;
    binder.bind(kKey, [&ran] { ++ran; });
    const auto follow = platform::host::installHostHotkeys(binder, *host.platform.runLoop, *host.platform.log, nullptr);
    Keyboard keyboard;
    ASSERT_TRUE(keyboard.ready());
    ASSERT_GT(pressUntilRun(host, keyboard, XK_k, ran), 0);
    EXPECT_TRUE(binder.offeredByDesktop().get());
    const int first = ran;
    // Caps Lock on, then Num Lock on as well.
    for (const KeySym lock : {XK_Caps_Lock, XK_Num_Lock}) {
        keyboard.tap(lock);
        const int before = ran;
        keyboard.press(XK_k, {XK_Control_L, XK_Alt_L});
        EXPECT_TRUE(host.runUntil([&] { return ran == before + 1; })) << XKeysymToString(lock);
    }
    // Without both modifiers it is an ordinary key.
    keyboard.press(XK_k, {XK_Control_L});
    host.runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(ran, first + 2);
}

TEST(X11HotkeysTest, AChangedStoredShortcutIsGrabbedInsteadAndAnUnboundOneLetGo) {
    XvfbDisplay display;
    if (!display.ready()) GTEST_SKIP() << "no virtual X display here";
    HotkeyHost host;
    auto& binder = *host.platform.hotkeys;
    auto& defaults = *host.platform.defaults;
    defaults.setObject(kKey, ui::Shortcut::forKey("k", Control | Option).toValue());
    int ran = 0;
    binder.bind(kKey, [&ran] { ++ran; });
    const auto follow = platform::host::installHostHotkeys(binder, *host.platform.runLoop, *host.platform.log, nullptr);
    Keyboard keyboard;
    ASSERT_TRUE(keyboard.ready());
    ASSERT_GT(pressUntilRun(host, keyboard, XK_k, ran), 0);

    defaults.setObject(kKey, ui::Shortcut::forKey("j", Control | Option).toValue());
    const int before = ran;
    EXPECT_GT(pressUntilRun(host, keyboard, XK_j, ran), before);
    // Probing by a grab of our own is safe once the key is no longer wanted.
    EXPECT_TRUE(host.runUntil([&] { return !keyboard.grabbedElsewhere(XK_k); }));

    binder.unbind(kKey);
    EXPECT_TRUE(host.runUntil([&] { return !keyboard.grabbedElsewhere(XK_j); }));
    const int unbound = ran;
    keyboard.press(XK_j, {XK_Control_L, XK_Alt_L});
    host.runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(ran, unbound);
}

// The server refuses a grab another client holds: the refusal is the key's
// state, read again at each round of grabs (a change of shortcut, a change of
// the keyboard's mapping), and it goes once a grab succeeds.
TEST(X11HotkeysTest, AGrabAnotherClientHoldsIsRefusedUntilARoundOfGrabsSucceeds) {
    using ui::ShortcutRefusal;
    XvfbDisplay display;
    if (!display.ready()) GTEST_SKIP() << "no virtual X display here";
    Keyboard keyboard;
    HeldKeyGrabs desktop;
    ASSERT_TRUE(keyboard.ready() && desktop.ready());
    desktop.hold(XK_k, true);
    HotkeyHost host;
    auto& binder = *host.platform.hotkeys;
    auto& defaults = *host.platform.defaults;
    defaults.setObject(kKey, ui::Shortcut::forKey("k", Control | Option).toValue());
    int ran = 0;
    binder.bind(kKey, [&ran] { ++ran; });
    const auto follow = platform::host::installHostHotkeys(binder, *host.platform.runLoop, *host.platform.log, nullptr);
    const auto refusedAs = [&](std::optional<ShortcutRefusal> reason) {
        return host.runUntil([&] { return binder.refusal(kKey) == reason; });
    };
    EXPECT_TRUE(refusedAs(ShortcutRefusal::HeldElsewhere));
    EXPECT_TRUE(host.platform.log->contains("is held by another program"));

    // Other keys: grabbed, and the refusal goes; the held ones again: it comes back.
    defaults.setObject(kKey, ui::Shortcut::forKey("j", Control | Option).toValue());
    EXPECT_TRUE(refusedAs(std::nullopt));
    EXPECT_GT(pressUntilRun(host, keyboard, XK_j, ran), 0);
    defaults.setObject(kKey, ui::Shortcut::forKey("k", Control | Option).toValue());
    EXPECT_TRUE(refusedAs(ShortcutRefusal::HeldElsewhere));

    // The other client lets the key go; the next round of grabs, after the
    // keyboard's mapping changed, takes it.
    desktop.hold(XK_k, false);
    const KeyCode k = keyboard.codeOf(XK_k);
    keyboard.remap(k, XK_k, XK_k);
    EXPECT_TRUE(refusedAs(std::nullopt));
    const int before = ran;
    EXPECT_GT(pressUntilRun(host, keyboard, XK_k, ran), before);

    // A mapping without the key: no key types the shortcut any more.
    keyboard.remap(k, XK_k, XK_F35);
    EXPECT_TRUE(refusedAs(ShortcutRefusal::NoKey));
    keyboard.remap(k, XK_F35, XK_k);
    EXPECT_TRUE(refusedAs(std::nullopt));
}

TEST(X11HotkeysTest, WithoutAnyDesktopSourceThePaneIsToldAndTheLogSaysSoOnce) {
    const char* saved = getenv("DISPLAY");
    const std::string previous = saved ? saved : "";
    unsetenv("DISPLAY");
    HotkeyHost host;
    auto& binder = *host.platform.hotkeys;
    const auto follow = platform::host::installHostHotkeys(binder, *host.platform.runLoop, *host.platform.log, nullptr);
    EXPECT_FALSE(binder.offeredByDesktop().get());
    EXPECT_TRUE(host.platform.log->contains("This desktop offers no global shortcuts"));
    if (saved) setenv("DISPLAY", previous.c_str(), 1);
}

}  // namespace
