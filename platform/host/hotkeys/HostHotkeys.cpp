#include "platform/host/hotkeys/HostHotkeys.h"

#include "platform/foundation/Log.h"
#include "platform/host/hotkeys/PortalHotkeys.h"
#include "platform/host/hotkeys/X11Hotkeys.h"
#include "platform/ui/HotkeyBinder.h"

namespace platform::host {

void installHostHotkeys(ui::HotkeyBinder& binder, RunLoop& loop, Log& log, dbus::BusThread* bus) {
    // The binder owns the source, which calls back only while it lives.
    const auto press = [&binder](const ui::Shortcut& shortcut) { binder.press(shortcut); };
    if (auto grabs = X11Hotkeys::open(loop, log, press)) {
        binder.setSource(std::move(grabs));
        return;
    }
    if (auto portal = bus ? PortalHotkeys::make(*bus, press) : nullptr) {
        binder.setSource(std::move(portal));
        return;
    }
    binder.offeredByDesktop().set(false);
    log.writeOnce("ui.hotkeys", "This desktop offers no global shortcuts, the hotkeys do nothing");
}

}  // namespace platform::host
