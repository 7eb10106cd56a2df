#include "platform/host/hotkeys/HostHotkeys.h"

#include "platform/foundation/Log.h"
#include "platform/host/WaylandSession.h"
#include "platform/host/appearance/DesktopAppearance.h"
#include "platform/host/dbus/DesktopPortal.h"
#include "platform/host/dbus/NameReturnWatch.h"
#include "platform/host/hotkeys/GnomeKeptShortcuts.h"
#include "platform/host/hotkeys/PortalHotkeys.h"
#include "platform/host/hotkeys/X11Hotkeys.h"
#include "platform/ui/HotkeyBinder.h"

namespace platform::host {

namespace {

// What a source reports goes to the binder, which owns it: the source calls
// back only while it lives.
ui::ShortcutReports reportsTo(ui::HotkeyBinder& binder) {
    return {[&binder](const ui::Shortcut& shortcut) { binder.press(shortcut); },
            [&binder](const std::vector<ui::RefusedShortcut>& refused) { binder.refuse(refused); }};
}

// The binder owns the source, which calls back only while it lives. A portal
// that offers global shortcuts may still bind none for Korvane (one served by
// another desktop's back end, or one that binds only for programs it can
// name): the pane says they work only once the desktop has bound them.
bool takePortal(ui::HotkeyBinder& binder, dbus::BusConnections* bus) {
    auto portal = bus ? PortalHotkeys::make(*bus, {reportsTo(binder),
                                                   [&binder](bool bound) { binder.offeredByDesktop().set(bound); }})
                      : nullptr;
    if (!portal) return false;
    binder.offeredByDesktop().set(false);
    binder.setSource(std::move(portal));
    return true;
}

// The bus starts the portal on the first call for it, and a desktop's portal
// loads its back ends before it takes its name: longer than a call waits, so
// at a login the first look finds nothing. The shortcuts are taken when the
// portal has its name, unless the first look took them after all.
struct PortalStarts {
    std::shared_ptr<void> watch;
    bool taken = false;
};

std::shared_ptr<PortalStarts> takePortalWhenItStarts(ui::HotkeyBinder& binder, dbus::BusConnections& bus) {
    auto starts = std::make_shared<PortalStarts>();
    starts->watch = dbus::followNameReturns(
        bus, dbus::BusKind::Session, dbus::kDesktopPortal, [&binder, &bus, guard = std::weak_ptr<PortalStarts>(starts)] {
            if (auto alive = guard.lock(); !alive || alive->taken) return;
            dbus::retakeUntilDone(
                bus, guard,
                [&binder, &bus](std::function<void(bool)> report) { report(takePortal(binder, &bus)); },
                [&bus, guard](bool taken) {
                    auto alive = guard.lock();
                    if (!taken || !alive) return;
                    alive->taken = true;
                    bus.log().write(std::string(dbus::kDesktopPortal) +
                                    " has started: Korvane uses the global shortcuts portal now");
                });
        });
    return starts->watch ? starts : nullptr;
}

}  // namespace

std::shared_ptr<void> installHostHotkeys(ui::HotkeyBinder& binder, RunLoop& loop, Log& log,
                                         dbus::BusConnections* bus) {
    const auto takeGrabs = [&] {
        auto grabs = X11Hotkeys::open(loop, log, reportsTo(binder));
        if (!grabs) return false;
        binder.setSource(std::move(grabs));
        return true;
    };
    // Grabs on a Wayland session's X server hear keys only while one of its
    // own windows has the focus: there the portal is the only source.
    if (!waylandSession() && takeGrabs()) return nullptr;
    // Followed before the first look, so that a portal this look starts is seen taking its name.
    auto portalStarts = bus ? takePortalWhenItStarts(binder, *bus) : nullptr;
    if (takePortal(binder, bus)) {
        if (portalStarts) portalStarts->taken = true;
        return portalStarts;
    }
    binder.offeredByDesktop().set(false);
    log.writeOnce("ui.hotkeys", "This desktop offers no global shortcuts, the hotkeys do nothing");
    return portalStarts;
}

std::shared_ptr<void> followDesktopKeptShortcuts(ui::HotkeyBinder& binder, Log& log, std::string_view currentDesktop) {
    // GNOME's own settings speak for it wherever it runs.
    if (ownSettingsOf(currentDesktop) == OwnSettings::GSettings) return followGnomeKeptShortcuts(binder, log);
    return nullptr;
}

bool takeLatePortalHotkeys(ui::HotkeyBinder& binder, dbus::BusConnections& bus) {
    if (!waylandSession() && binder.offeredByDesktop().get()) return false;
    return takePortal(binder, &bus);
}

}  // namespace platform::host
