// GNOME's own shortcuts as its settings write them, and followed in its
// settings (GSettings in memory: what its settings daemon would write).

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/host/hotkeys/GnomeKeyBindings.h"
#include "platform/host/hotkeys/HostHotkeys.h"
#include "platform/ui/Event.h"
#include "platform/ui/HotkeyBinder.h"
#include "platform/ui/ShortcutText.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

namespace ui = platform::ui;
using platform::host::shortcutOfGnomeBinding;

TEST(GnomeKeptShortcutsTest, BindingsAreReadAsTheRecorderReadsThoseKeys) {
    const struct {
        const char* binding;
        const char* read;  // as the pane shows it; "" for no shortcut of ours
    } cases[] = {
        {"<Super>a", "Super+A"},
        {"<Super>A", "Super+A"},
        {"<Primary><Shift>a", "Ctrl+Shift+A"},
        {"<Control><Alt>t", "Ctrl+Alt+T"},
        {"<ctrl><alt>T", "Ctrl+Alt+T"},
        {"<Alt>Tab", "Alt+\t"},
        {"<Shift><Super>Return", "Shift+Super+\r"},
        {"<Super>space", "Super+ "},
        {"<Mod4>1", "Super+1"},
        {"<Alt>F4", ""},             // a function key: no shortcut of ours names it
        {"XF86AudioMute", ""},       // a media key
        {"l", ""},                   // no modifier
        {"<Hyper>a", ""},            // a modifier no shortcut of ours holds
        {"<Super", ""},              // cut short
        {"", ""},
        {"/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/", ""},
    };
    for (const auto& c : cases) {
        const auto read = shortcutOfGnomeBinding(c.binding);
        EXPECT_EQ(read ? ui::shortcutText(*read) : "", c.read) << c.binding;
    }
}

// GNOME's default settings: Super opens the overview, so every Super key is
// its own; Alt+Tab is its binding. The overview key set to none gives the
// Super keys back but those it binds itself (Super+M opens the message tray).
TEST(GnomeKeptShortcutsTest, TheOverviewKeyAndBindingsAreFollowedInGnomesSettings) {
    setenv("GSETTINGS_BACKEND", "memory", 1);
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, "org.gnome.mutter", TRUE) : nullptr;
    if (schema == nullptr) GTEST_SKIP() << "GNOME's window manager is not installed here";
    g_settings_schema_unref(schema);
    TemporaryFolder folder;
    platform::Log log(platform::Log::Sink::Capture);
    platform::UserDefaults defaults(folder.path() / "preferences.plist", log);
    ui::HotkeyBinder binder(defaults);
    const auto superK = ui::Shortcut::forKey("k", ui::ModifierFlag::Command);
    const auto superM = ui::Shortcut::forKey("m", ui::ModifierFlag::Command);
    const auto altTab = ui::Shortcut::forKey("\t", ui::ModifierFlag::Option);
    const auto controlAltJ = ui::Shortcut::forKey("j", ui::ModifierFlag::Control | ui::ModifierFlag::Option);

    EXPECT_EQ(platform::host::followDesktopKeptShortcuts(binder, log, "XFCE"), nullptr) << "not GNOME: nothing read";
    EXPECT_FALSE(binder.keptByDesktop().keeps(superK));
    const auto followed = platform::host::followDesktopKeptShortcuts(binder, log, "ubuntu:GNOME");
    ASSERT_NE(followed, nullptr);
    const auto kept = [&] {
        const auto& desktop = binder.keptByDesktop();
        return std::vector<bool>{desktop.keeps(superK), desktop.keeps(superM), desktop.keeps(altTab),
                                 desktop.keeps(controlAltJ)};
    };
    EXPECT_EQ(kept(), (std::vector<bool>{true, true, true, false}));

    GSettings* mutter = g_settings_new("org.gnome.mutter");
    g_settings_set_string(mutter, "overlay-key", "");
    const auto keptBecomes = [&](const std::vector<bool>& expected) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (kept() != expected && std::chrono::steady_clock::now() < until) {
            if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return kept() == expected;
    };
    EXPECT_TRUE(log.contains("GNOME opens its overview with the Super key"));
    EXPECT_TRUE(keptBecomes({false, true, true, false})) << "the overview key set to none";
    EXPECT_TRUE(log.contains("GNOME's overview key is not Super"));
    GSettings* windows = g_settings_new("org.gnome.desktop.wm.keybindings");
    const gchar* bindings[] = {"<Control><Alt>j", nullptr};
    g_settings_set_strv(windows, "switch-applications", bindings);
    EXPECT_TRUE(keptBecomes({false, true, false, true})) << "a binding changed";
    g_settings_set_string(mutter, "overlay-key", "Super_R");
    EXPECT_TRUE(keptBecomes({true, true, false, true})) << "the right Super key opens the overview";
    g_settings_reset(mutter, "overlay-key");
    g_settings_reset(windows, "switch-applications");
    g_object_unref(windows);
    g_object_unref(mutter);
}

}  // namespace
