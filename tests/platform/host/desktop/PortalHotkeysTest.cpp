// Global hotkeys through the desktop portal, on a desktop without an X
// display or in a Wayland session: the portal is played by a mock on the
// private session bus.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/host/hotkeys/HostHotkeys.h"
#include "platform/ui/Event.h"
#include "platform/ui/HotkeyBinder.h"
#include "tests/platform/host/ScopedVariable.h"
#include "tests/platform/host/XvfbDisplay.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

namespace ui = platform::ui;
constexpr const char* kStartHotkeyKey = "Start Session Hotkey";
constexpr const char* kSessions = "/org/freedesktop/portal/desktop/session/1/";

// No X display while it lives, so that the portal is the only source.
struct WithoutDisplay {
    ScopedVariable display{"DISPLAY", nullptr};
    ScopedVariable wayland{"WAYLAND_DISPLAY", nullptr};
};

// One key bound to a stored shortcut, and the desktop's source installed;
// answers what follows a portal starting later.
std::shared_ptr<void> bindOneShortcut(HostOnBuses& host) {
    auto& binder = *host.platform.hotkeys;
    host.platform.defaults->setObject(
        kStartHotkeyKey, ui::Shortcut::forKey("k", ui::ModifierFlag::Control | ui::ModifierFlag::Option).toValue());
    binder.bind(kStartHotkeyKey, [] {});
    return platform::host::installHostHotkeys(binder, *host.platform.runLoop, *host.platform.log, host.bus.get());
}

TEST(PortalHotkeysTest, BoundInAPortalSessionRunWhenActivatedAndBoundAnewWhenChanged) {
    WithoutDisplay noX;
    HostOnBuses host({"portal-shortcuts"}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.hotkeys);
    auto& binder = *host.platform.hotkeys;
    auto& defaults = *host.platform.defaults;
    defaults.setObject(kStartHotkeyKey, ui::Shortcut::forKey("k", ui::ModifierFlag::Control | ui::ModifierFlag::Option).toValue());
    int ran = 0;
    binder.bind(kStartHotkeyKey, [&ran] { ++ran; });
    const auto follow =
        platform::host::installHostHotkeys(binder, *host.platform.runLoop, *host.platform.log, host.bus.get());
    EXPECT_FALSE(binder.offeredByDesktop().get()) << "offered before the desktop has bound anything";

    const std::string first = std::string(kSessions) + "korvane1";
    EXPECT_EQ(host.run("wait_for(lambda: bound_shortcuts())"),
              "OK [('" + first + "', [('shortcut-0', 'CTRL+ALT+k')])]");
    EXPECT_TRUE(host.runUntil([&] { return binder.offeredByDesktop().get(); }));
    ASSERT_EQ(host.run("press_portal_shortcut('" + first + "', 'shortcut-0')"), "OK None");
    EXPECT_TRUE(host.runUntil([&] { return ran == 1; }));

    // The portal binds once per session: a changed shortcut goes to a new one.
    defaults.setObject(kStartHotkeyKey, ui::Shortcut::forKey("j", ui::ModifierFlag::Control | ui::ModifierFlag::Option).toValue());
    const std::string second = std::string(kSessions) + "korvane3";
    EXPECT_EQ(host.run("wait_for(lambda: len(bound_shortcuts()) == 2) and bound_shortcuts()[1]"),
              "OK ('" + second + "', [('shortcut-0', 'CTRL+ALT+j')])");
    EXPECT_EQ(host.run("wait_for(lambda: session_closed('" + first + "'))"), "OK True");
    ASSERT_EQ(host.run("press_portal_shortcut('" + first + "', 'shortcut-0')"), "OK None");
    ASSERT_EQ(host.run("press_portal_shortcut('" + second + "', 'shortcut-0')"), "OK None");
    EXPECT_TRUE(host.runUntil([&] { return ran == 2; }));
    EXPECT_EQ(ran, 2) << "the closed session's activation counts for nothing";
}

// The session that holds the shortcuts ends: the desktop closes it, its back
// end stops (the portal says nothing then), or the portal itself restarts or
// stops and starts again. The shortcuts are bound again in a new session, and
// a press there runs the hotkey; another back end coming and going changes
// nothing.
TEST(PortalHotkeysTest, ASessionThatEndsUnderTheShortcutsIsBoundAgain) {
    WithoutDisplay noX;
    const struct {
        const char* name;
        const char* ending;  // in the mocks' process
        bool boundAgain;
    } cases[] = {
        {"closed by the desktop", "close_portal_session('SESSION')", true},
        {"its back end restarts", "restart('portal-back-end')", true},
        {"the portal restarts", "replace_portal('portal-shortcuts')", true},
        {"the portal stops, then starts", "restart_portal('portal-shortcuts')", true},
        {"another back end restarts", "restart('portal-back-end-other')", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostOnBuses host({"portal-shortcuts", "portal-back-end", "portal-back-end-other"},
                         HostOnBuses::With::InterfaceServices);
        ASSERT_TRUE(host.buses.ready() && host.platform.hotkeys);
        int ran = 0;
        host.platform.defaults->setObject(
            kStartHotkeyKey, ui::Shortcut::forKey("k", ui::ModifierFlag::Control | ui::ModifierFlag::Option).toValue());
        host.platform.hotkeys->bind(kStartHotkeyKey, [&ran] { ++ran; });
        const auto follow = platform::host::installHostHotkeys(*host.platform.hotkeys, *host.platform.runLoop,
                                                               *host.platform.log, host.bus.get());
        const std::string first = std::string(kSessions) + "korvane1";
        ASSERT_EQ(host.run("wait_for(lambda: len(bound_shortcuts()) == 1)"), "OK True");
        EXPECT_EQ(host.run("wait_for(lambda: any('org.freedesktop.impl.portal.desktop.mock' in rule for rule in "
                           "process_match_rules(" + std::to_string(::getpid()) + ")))"),
                  "OK True")
            << "the back end holding the session is followed";

        std::string ending = c.ending;
        if (const auto at = ending.find("SESSION"); at != std::string::npos) ending.replace(at, 7, first);
        ASSERT_NE(host.buses.run(ending).rfind("OK", 0), std::string::npos);
        const std::string rebound = "wait_for(lambda: bound_shortcuts() and bound_shortcuts()[-1][0] != '" + first +
                                    "', " + (c.boundAgain ? "20" : "1") + ")";
        ASSERT_EQ(host.run(rebound + " and True"), c.boundAgain ? "OK True" : "OK False");
        const std::string session = host.run("bound_shortcuts()[-1][0]").substr(3);
        ASSERT_EQ(host.run("press_portal_shortcut(" + session + ", 'shortcut-0')"), "OK None");
        EXPECT_TRUE(host.runUntil([&] { return ran == 1; })) << "a press in the session that lives runs the hotkey";
        EXPECT_EQ(host.platform.log->contains("bound again in a new one"), c.boundAgain);
    }
}

TEST(PortalHotkeysTest, APortalWithoutGlobalShortcutsOffersNone) {
    WithoutDisplay noX;
    HostOnBuses host({"portal-settings"}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.hotkeys);
    const auto follow = platform::host::installHostHotkeys(*host.platform.hotkeys, *host.platform.runLoop,
                                                           *host.platform.log, host.bus.get());
    EXPECT_FALSE(host.platform.hotkeys->offeredByDesktop().get());
    EXPECT_TRUE(host.platform.log->contains("This desktop offers no global shortcuts"));
}

// The session and what the host offers decide the source: a Wayland session
// takes only the portal (grabs on its X compatibility server would hear keys
// only while an X window has the focus), an X session its grabs first.
TEST(PortalHotkeysTest, TheSessionAndThePortalDecideWhereHotkeysComeFrom) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ready());
    const struct {
        bool wayland, x, portal;
        bool offered, onPortal;
    } cases[] = {
        {true, true, true, true, true},     {true, true, false, false, false}, {true, false, true, true, true},
        {true, false, false, false, false}, {false, true, true, true, false},  {false, true, false, true, false},
    };
    for (const auto& c : cases) {
        ScopedVariable x{"DISPLAY", c.x ? display.name().c_str() : nullptr};
        ScopedVariable session{"WAYLAND_DISPLAY", c.wayland ? "wayland-0" : nullptr};
        HostOnBuses host({c.portal ? "portal-shortcuts" : "portal-settings"}, HostOnBuses::With::InterfaceServices);
        ASSERT_TRUE(host.buses.ready() && host.platform.hotkeys);
        const auto follow = bindOneShortcut(host);
        auto& binder = *host.platform.hotkeys;
        const std::string row = std::string(c.wayland ? "Wayland" : "X") + " session, " +
                                (c.x ? "an X display, " : "no X display, ") + (c.portal ? "a portal" : "no portal");
        EXPECT_EQ(host.platform.log->contains("This desktop offers no global shortcuts"), !c.offered) << row;
        if (c.portal) {
            EXPECT_EQ(host.run("wait_for(lambda: bound_shortcuts(), 2) != []"), c.onPortal ? "OK True" : "OK False")
                << row;
        }
        if (c.onPortal) host.runUntil([&] { return binder.offeredByDesktop().get(); });
        EXPECT_EQ(binder.offeredByDesktop().get(), c.offered) << row;
    }
}

// A Wayland session whose session bus answers late: no shortcuts at the start,
// the portal's once the bus answers.
TEST(PortalHotkeysTest, ALateSessionBusGivesThePortalsShortcutsOnceItAnswers) {
    using platform::host::dbus::BusKind;
    ScopedVariable x{"DISPLAY", nullptr};
    ScopedVariable session{"WAYLAND_DISPLAY", "wayland-0"};
    HostOnBuses host({"portal-shortcuts"}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.hotkeys);
    ASSERT_TRUE(host.connectWithSessionBusLate());
    const auto follow = bindOneShortcut(host);
    auto& binder = *host.platform.hotkeys;
    EXPECT_FALSE(binder.offeredByDesktop().get());

    ASSERT_EQ(host.buses.run("pause_bus(False, False)"), "OK None");
    ASSERT_TRUE(host.runUntil([&] { return host.bus->connected(BusKind::Session); }, std::chrono::seconds(10)));
    EXPECT_TRUE(platform::host::takeLatePortalHotkeys(binder, *host.bus));
    EXPECT_EQ(host.run("wait_for(lambda: bound_shortcuts(), 5) != []"), "OK True");
    EXPECT_TRUE(host.runUntil([&] { return binder.offeredByDesktop().get(); }));
}

// What the desktop answers the binding decides what the pane says: the
// shortcuts work once it has bound them. One that binds none of them (it binds
// only for programs it can name) or whose person cancels its dialog offers
// Korvane none, and is not asked again when a shortcut changes: each asking
// would show its dialog again.
TEST(PortalHotkeysTest, ADesktopThatBindsNoneOfTheShortcutsOffersNoneAndIsNotAskedAgain) {
    ScopedVariable x{"DISPLAY", nullptr};
    ScopedVariable session{"WAYLAND_DISPLAY", "wayland-0"};
    const struct {
        const char* answer;
        bool offered;
    } cases[] = {
        {"answer_bind_shortcuts(0, True)", true},
        {"answer_bind_shortcuts(0, False)", false},
        {"answer_bind_shortcuts(1, True)", false},
    };
    for (const auto& c : cases) {
        HostOnBuses host({"portal-shortcuts"}, HostOnBuses::With::InterfaceServices);
        ASSERT_TRUE(host.buses.ready() && host.platform.hotkeys);
        ASSERT_EQ(host.run(c.answer), "OK None");
        const auto follow = bindOneShortcut(host);
        auto& binder = *host.platform.hotkeys;
        ASSERT_EQ(host.run("wait_for(lambda: bound_shortcuts(), 5) != []"), "OK True") << c.answer;
        ASSERT_TRUE(host.runUntil([&] {
            return binder.offeredByDesktop().get() ||
                   host.platform.log->contains("The desktop did not accept the global shortcuts");
        })) << c.answer;
        EXPECT_EQ(binder.offeredByDesktop().get(), c.offered) << c.answer;
        EXPECT_EQ(host.platform.log->contains("The desktop did not accept the global shortcuts"), !c.offered)
            << c.answer;

        host.platform.defaults->setObject(
            kStartHotkeyKey, ui::Shortcut::forKey("j", ui::ModifierFlag::Control | ui::ModifierFlag::Option).toValue());
        EXPECT_EQ(host.run("wait_for(lambda: len(bound_shortcuts()) == 2, 3)"), c.offered ? "OK True" : "OK False")
            << c.answer;
    }
}

// A desktop that binds some of the shortcuts and not the others: those it
// left out are refused, the state of their keys; the rest work.
TEST(PortalHotkeysTest, AShortcutTheDesktopLeavesOutOfTheBindingIsRefused) {
    ScopedVariable x{"DISPLAY", nullptr};
    ScopedVariable session{"WAYLAND_DISPLAY", "wayland-0"};
    HostOnBuses host({"portal-shortcuts"}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.hotkeys);
    ASSERT_EQ(host.run("answer_bind_shortcuts(0, True, ['shortcut-1'])"), "OK None");
    constexpr const char* kEndKey = "End Session Hotkey";
    host.platform.defaults->setObject(
        kEndKey, ui::Shortcut::forKey("l", ui::ModifierFlag::Command).toValue());
    host.platform.hotkeys->bind(kEndKey, [] {});
    const auto follow = bindOneShortcut(host);
    auto& binder = *host.platform.hotkeys;
    ASSERT_TRUE(host.runUntil([&] { return binder.offeredByDesktop().get(); }));
    EXPECT_TRUE(host.runUntil([&] { return binder.refusal(kStartHotkeyKey) == ui::ShortcutRefusal::NotAccepted; }));
    EXPECT_EQ(binder.refusal(kEndKey), std::nullopt);
    EXPECT_TRUE(host.platform.log->contains("The desktop did not accept the shortcut"));
}

// The bus starts the portal on the first call for it, and a desktop's portal
// takes its name only once its back ends answer, after that call has given
// up: the shortcuts come from the portal once it has its name.
TEST(PortalHotkeysTest, APortalThatTakesItsNameAfterTheFirstLookGivesItsShortcuts) {
    ScopedVariable x{"DISPLAY", nullptr};
    ScopedVariable session{"WAYLAND_DISPLAY", "wayland-0"};
    HostOnBuses host({"logind"}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.hotkeys);
    const auto follow = bindOneShortcut(host);
    auto& binder = *host.platform.hotkeys;
    EXPECT_FALSE(binder.offeredByDesktop().get());

    ASSERT_EQ(host.run("start('portal-shortcuts')"), "OK None");
    EXPECT_TRUE(host.runUntil([&] { return binder.offeredByDesktop().get(); }, std::chrono::seconds(10)));
    EXPECT_EQ(host.run("wait_for(lambda: bound_shortcuts(), 5)"),
              "OK [('" + std::string(kSessions) + "korvane1', [('shortcut-0', 'CTRL+ALT+k')])]");
    EXPECT_TRUE(host.platform.log->contains("org.freedesktop.portal.Desktop has started"));
}

}  // namespace
