// The stand-in person of the model's tests records shortcuts as the real
// recorder on screen records the same keys: a press through the X server
// into the GTK recorder and the stand-in's recordShortcut store the same
// shortcut, and both leave alone keys a recorder does not take.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/ui/Event.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/ShortcutText.h"
#include "tests/gtk/HotkeysPaneOnScreen.h"

namespace {

namespace ui = platform::ui;
using ui::ModifierFlag::Command;
using ui::ModifierFlag::Control;
using ui::ModifierFlag::Option;
using ui::ModifierFlag::Shift;

using StandInBesideGtkShortcuts = HotkeysPaneOnScreen;

TEST_F(StandInBesideGtkShortcuts, RecordedShortcutsAreTheSameOnScreenAndFromTheStandIn) {
    launch();
    ASSERT_NE(hotkeysPane(), nullptr);
    const auto& keys = app().hotkeys();
    auto& onScreen = *keys.endRecorder;
    auto& standIn = *keys.startRecorder;
    // Control+Option+z is typed by no case, so a recorder that moves off it has recorded
    // something, and a refused key must leave it there.
    const auto before = ui::Shortcut::forKey("z", Control | Option);
    const struct {
        const char* keys;
        std::vector<guint> held;
        guint key;
        ui::Shortcut typed;  // what the stand-in is asked to record
        bool taken;          // else the recorder goes on listening
    } cases[] = {
        {"Super+K", {GDK_KEY_Super_L}, GDK_KEY_k, ui::Shortcut::forKey("k", Command), true},
        {"Ctrl+Shift+A", {GDK_KEY_Control_L, GDK_KEY_Shift_L}, GDK_KEY_a, ui::Shortcut::forKey("a", Control | Shift), true},
        {"Alt+5", {GDK_KEY_Alt_L}, GDK_KEY_5, ui::Shortcut::forKey("5", Option), true},
        {"Ctrl+Alt+Space", {GDK_KEY_Control_L, GDK_KEY_Alt_L}, GDK_KEY_space, ui::Shortcut::forKey(" ", Control | Option),
         true},
        {"Shift+Super+Return", {GDK_KEY_Shift_L, GDK_KEY_Super_L}, GDK_KEY_Return,
         ui::Shortcut::forKey("\r", Shift | Command), true},
        {"Ctrl+Shift+Tab", {GDK_KEY_Control_L, GDK_KEY_Shift_L}, GDK_KEY_Tab, ui::Shortcut::forKey("\t", Control | Shift),
         true},
        {"Ctrl+BackSpace", {GDK_KEY_Control_L}, GDK_KEY_BackSpace, ui::Shortcut::forKey("\x7f", Control), true},
        {"Ctrl+comma", {GDK_KEY_Control_L}, GDK_KEY_comma, ui::Shortcut::forKey(",", Control), false},
        {"K alone", {}, GDK_KEY_k, ui::Shortcut::forKey("k", 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Both recorders are reset on every pass so that one case's result cannot carry into the
        // next.
        ASSERT_TRUE(user().recordShortcut(onScreen, before));
        ASSERT_TRUE(user().recordShortcut(standIn, before));

        ASSERT_TRUE(clickOn(onScreen));
        // The ellipsis is what the recorder draws while it listens, so the click must have started
        // listening before any key is pressed.
        ASSERT_EQ(drawnKeys(onScreen), "…");
        std::vector<guint> held = c.held;
        // pressKeyWith takes a braced list, so the held keys are spelled out by count; the default
        // branch passes only the first two, and no case holds more.
        switch (held.size()) {
            case 0: GtkDesktop::shared()->pressKeyWith({}, c.key); break;
            case 1: GtkDesktop::shared()->pressKeyWith({held[0]}, c.key); break;
            default: GtkDesktop::shared()->pressKeyWith({held[0], held[1]}, c.key); break;
        }
        if (c.taken) {
            // A taken key counts as recorded once the stored shortcut differs from the starting
            // one.
            EXPECT_TRUE(pumpUntil([&] { return onScreen.shortcut() != before; })) << "nothing recorded on screen";
        } else {
            // For a key the recorder does not take, it must still be listening after the pump;
            // Escape then ends listening without recording anything.
            settle();
            EXPECT_EQ(drawnKeys(onScreen), "…") << "a key the recorder does not take ends nothing";
            GtkDesktop::shared()->pressKeyWith({}, GDK_KEY_Escape);
            EXPECT_TRUE(pumpUntil([&] { return drawnKeys(onScreen) != "…"; }));
        }
        const auto screenRecorded = onScreen.shortcut();

        EXPECT_EQ(user().recordShortcut(standIn, c.typed), c.taken);
        const auto standInRecorded = standIn.shortcut();
        ASSERT_TRUE(screenRecorded && standInRecorded);
        EXPECT_EQ(ui::shortcutText(*screenRecorded), ui::shortcutText(*standInRecorded));
        EXPECT_EQ(screenRecorded->toValue(), standInRecorded->toValue()) << "stored alike";
        // For example, Ctrl+comma is refused, so both recorders end holding Control+Option+z.
        EXPECT_EQ(screenRecorded->toValue(), (c.taken ? c.typed : before).toValue());
    }
}

}  // namespace
