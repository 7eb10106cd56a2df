// A hotkey whose keys another program holds on the X display (as a desktop
// holds its own shortcuts): the server refuses Korvane's grab, and the
// Hotkeys pane says so beside the keys, read from what GTK draws; keys the
// person records on screen that the server grants take the note away.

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
#include "tests/gtk/LayoutOnScreen.h"
#include "tests/gtk/ShownByGtk.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/ui/Window.h"

// Last: the X headers define macros (Bool, None) that clash with our names.
#include <X11/keysym.h>

#include "tests/platform/host/HeldKeyGrabs.h"

namespace {

namespace ui = platform::ui;

class HotkeyRefusalOnScreen : public LayoutOnScreen {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        if (GtkDesktop::shared()->onWayland()) GTEST_SKIP() << "key grabs are an X display's";
        LayoutOnScreen::SetUp();
    }

    // The Hotkeys pane on screen, its toolbar item clicked.
    GtkWindow* hotkeysPane() const {
        app().windows().showPreferencesWindow();
        const auto& window = *app().prefs().prefsWindow;
        GtkWindow* shown = shownWindow(window);
        GtkWidget* button = presenters().toolbarButtonOf(window, "4Hotkeys");
        if (shown == nullptr || button == nullptr) return nullptr;
        GtkDesktop::shared()->clickWidget(button);
        pumpUntil([&] { return app().prefs().prefsToolbar->selectedItemIdentifier() == "4Hotkeys"; });
        settle();
        return shown;
    }
    // The note's label as GTK draws it; nothing while it is not on screen.
    std::optional<shown::Label> drawnNote(size_t index) const {
        GtkWidget* widget = presenters().widgetOf(*app().hotkeys().refusalNotes[index]);
        if (widget == nullptr || !gtk_widget_get_mapped(widget)) return std::nullopt;
        return shown::label(widget);
    }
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

}  // namespace
