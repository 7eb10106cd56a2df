// A hotkey whose keys another program holds on the X display (as a desktop
// holds its own shortcuts): the server refuses Korvane's grab, and the
// Hotkeys pane says so beside the keys, read from what GTK draws; keys the
// person records on screen that the server grants take the note away.

#include <functional>
#include <string>

#include "features/hotkeys/Hotkeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/host/hotkeys/HostHotkeys.h"
#include "platform/ui/HotkeyBinder.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "tests/gtk/HotkeysPaneOnScreen.h"

// Last: the X headers define macros (Bool, None) that clash with our names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "tests/platform/host/HeldKeyGrabs.h"

namespace {

namespace ui = platform::ui;

using HotkeyRefusalOnScreen = HotkeysPaneOnScreen;

// Another client of the display, asking for the whole keyboard for a moment:
// refused while someone else holds it.
class KeyboardProbe {
public:
    KeyboardProbe() : display_(XOpenDisplay(nullptr)) {}
    ~KeyboardProbe() {
        if (display_) XCloseDisplay(display_);
    }
    KeyboardProbe(const KeyboardProbe&) = delete;
    KeyboardProbe& operator=(const KeyboardProbe&) = delete;
    bool ready() const { return display_ != nullptr; }
    bool heldByAnother() const {
        const int answer =
            XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (answer == GrabSuccess) XUngrabKeyboard(display_, CurrentTime);
        XSync(display_, False);
        return answer == AlreadyGrabbed;
    }

private:
    Display* display_;
};

TEST_F(HotkeyRefusalOnScreen, ThePaneSaysBesideTheKeysThatAnotherProgramHoldsThem) {
    HeldKeyGrabs desktop;
    ASSERT_TRUE(desktop.ready());
    desktop.hold(XK_k, true);
    const auto held = ui::Shortcut::forKey("k", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    store("StopHotkey", held.toValue());
    launch();
    auto& binder = *sim().hotkeys;
    const auto follow = platform::host::installHostHotkeys(binder, *sim().runLoop, *sim().log, nullptr);
    ASSERT_TRUE(binder.offeredByDesktop().get()) << "the X display's grabs";
    GtkWindow* window = hotkeysPane();
    ASSERT_NE(window, nullptr);

    const auto& keys = app().hotkeys();
    constexpr size_t kEnd = 2;
    const std::string text = sim().strings->localized("pref_hotk_refused_held");
    ASSERT_TRUE(pumpUntil([&] { return drawnNote(kEnd).has_value(); })) << "no note beside the refused keys";
    settle();
    const auto note = drawnNote(kEnd);
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->text, text);
    EXPECT_FALSE(note->ellipsized);
    EXPECT_EQ(note->lines, 1);
    for (size_t i = 0; i < keys.refusalNotes.size(); ++i) {
        if (i != kEnd) {
            EXPECT_FALSE(drawnNote(i).has_value()) << "note " << i << ": its keys were granted";
        }
    }
    // Beside the keys: right of the recorder, on its row.
    const GdkRectangle noteAt = GtkDesktop::screenRect(presenters().widgetOf(*keys.refusalNotes[kEnd]));
    const GdkRectangle recorderAt = GtkDesktop::screenRect(presenters().widgetOf(*keys.endRecorder));
    EXPECT_GE(noteAt.x, recorderAt.x + recorderAt.width);
    EXPECT_LT(noteAt.y, recorderAt.y + recorderAt.height);
    EXPECT_GT(noteAt.y + noteAt.height, recorderAt.y);
    checkLayout("preferences-4Hotkeys-held-elsewhere", GTK_WIDGET(window), *app().prefs().prefsHotKeyView);
    EXPECT_TRUE(sim().log->contains("is held by another program"));

    // The person records other keys on screen: granted, and the note goes.
    ASSERT_TRUE(clickOn(*keys.endRecorder));
    GtkDesktop::shared()->pressKeyWith({GDK_KEY_Control_L, GDK_KEY_Alt_L}, GDK_KEY_j);
    const auto granted = ui::Shortcut::forKey("j", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    EXPECT_TRUE(pumpUntil([&] { return keys.endRecorder->shortcut() == granted; })) << "the keys were not recorded";
    EXPECT_TRUE(pumpUntil([&] { return !drawnNote(kEnd).has_value(); })) << "the note stays";
}

// A key another program grabbed goes to that program, but not while the
// recorder listens: it holds the keyboard, as a desktop's own shortcut editor
// does, records the keys and says beside them at once that they are taken.
TEST_F(HotkeyRefusalOnScreen, KeysAnotherProgramGrabbedAreRecordedAndSaidTakenAtOnce) {
    HeldKeyGrabs other;
    ASSERT_TRUE(other.ready());
    other.hold(XK_k, true);
    launch();
    const auto follow = platform::host::installHostHotkeys(*sim().hotkeys, *sim().runLoop, *sim().log, nullptr);
    GtkWindow* window = hotkeysPane();
    ASSERT_NE(window, nullptr);
    const auto& keys = app().hotkeys();
    constexpr size_t kEnd = 2;
    EXPECT_FALSE(drawnNote(kEnd).has_value());

    ASSERT_TRUE(clickOn(*keys.endRecorder));
    ASSERT_EQ(drawnKeys(*keys.endRecorder), "…");
    GtkDesktop::shared()->pressKeyWith({GDK_KEY_Control_L, GDK_KEY_Alt_L}, GDK_KEY_k);
    const auto held = ui::Shortcut::forKey("k", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    EXPECT_TRUE(pumpUntil([&] { return keys.endRecorder->shortcut() == held; }))
        << "the keys went to the program that grabbed them";
    const std::string text = sim().strings->localized("pref_hotk_refused_held");
    EXPECT_TRUE(pumpUntil([&] {
        const auto note = drawnNote(kEnd);
        return note && note->text == text;
    })) << "no note beside the keys just recorded";
    EXPECT_TRUE(pumpUntil([&] { return drawnKeys(*keys.endRecorder) == "Ctrl+Alt+K"; }));
    settle();
    GtkDesktop::screenshot(window, "hotkeys-recorded-held-elsewhere");
}

// The recorder holds the keyboard only while it listens: every way out of
// listening gives it back to the other programs.
TEST_F(HotkeyRefusalOnScreen, EveryWayOutOfListeningLetsTheKeyboardGo) {
    KeyboardProbe probe;
    ASSERT_TRUE(probe.ready());
    launch();
    GtkWindow* window = hotkeysPane();
    ASSERT_NE(window, nullptr);
    const auto& recorder = *app().hotkeys().endRecorder;
    const auto clickBeside = [&](bool insideWindow) {
        const GdkRectangle shown = GtkDesktop::screenRect(GTK_WIDGET(window));
        GdkRectangle screen{};
        gdk_monitor_get_geometry(gdk_display_get_primary_monitor(gdk_display_get_default()), &screen);
        const int right = shown.x + shown.width;
        const GdkPoint outside{right + 20 < screen.width ? right + 10 : shown.x - 10, shown.y + 10};
        const GdkPoint inside{shown.x + 4, shown.y + shown.height - 4};
        GtkDesktop::shared()->click(insideWindow ? inside : outside);
    };
    const struct {
        const char* way;
        std::function<void()> out;
    } ways[] = {
        {"keys recorded", [] { GtkDesktop::shared()->pressKeyWith({GDK_KEY_Control_L, GDK_KEY_Alt_L}, GDK_KEY_j); }},
        {"Escape", [] { GtkDesktop::shared()->pressKeyWith({}, GDK_KEY_Escape); }},
        {"a click on the recorder", [&] { clickOn(recorder); }},
        {"a click elsewhere in the window", [&] { clickBeside(true); }},
        {"a click outside the window", [&] { clickBeside(false); }},
        {"the window closed", [&] { gtk_window_close(window); }},
        {"no key for a while", [] {}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        if (window == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(window))) window = hotkeysPane();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(clickOn(recorder));
        ASSERT_EQ(drawnKeys(recorder), "…");
        EXPECT_TRUE(probe.heldByAnother()) << "listening, the recorder holds the keyboard";
        way.out();
        EXPECT_TRUE(pumpUntil([&] { return drawnKeys(recorder) != "…"; }, 15.0)) << "still listening";
        EXPECT_TRUE(pumpUntil([&] { return !probe.heldByAnother(); })) << "the keyboard stays held";
    }
}

}  // namespace
