#include "platform/host/hotkeys/HostHotkeys.h"

#include "platform/foundation/Log.h"
#include "platform/host/WaylandSession.h"
#include "platform/host/hotkeys/PortalHotkeys.h"
#include "platform/host/hotkeys/X11Hotkeys.h"
#include "platform/ui/HotkeyBinder.h"

namespace platform::host {

namespace {

// The binder owns the source, which calls back only while it lives.
bool takePortal(ui::HotkeyBinder& binder, dbus::BusConnections* bus) {
    auto portal = bus ? PortalHotkeys::make(*bus, [&binder](const ui::Shortcut& shortcut) { binder.press(shortcut); })
                      : nullptr;
    if (!portal) return false;
    binder.setSource(std::move(portal));
    return true;
}

}  // namespace

void installHostHotkeys(ui::HotkeyBinder& binder, RunLoop& loop, Log& log, dbus::BusConnections* bus) {
    // The binder owns the source, which calls back only while it lives.
    const auto press = [&binder](const ui::Shortcut& shortcut) { binder.press(shortcut); };
    const auto takeGrabs = [&] {
        auto grabs = X11Hotkeys::open(loop, log, press);
        if (!grabs) return false;
        binder.setSource(std::move(grabs));
        return true;
    };
    const auto portal = [&] { return takePortal(binder, bus); };
    // Grabs on a Wayland session's X server hear keys only while one of its
    // own windows has the focus: there the portal is the only source.
    if (waylandSession() ? portal() : takeGrabs() || portal()) return;
    binder.offeredByDesktop().set(false);
    log.writeOnce("ui.hotkeys", "This desktop offers no global shortcuts, the hotkeys do nothing");
}

bool takeLatePortalHotkeys(ui::HotkeyBinder& binder, dbus::BusConnections& bus) {
    if (!waylandSession() && binder.offeredByDesktop().get()) return false;
    if (!takePortal(binder, &bus)) return false;
    binder.offeredByDesktop().set(true);
    return true;
}

}  // namespace platform::host
