/*
 * Builds the two kinds of change source and ties each to the run loop. Each factory opens its
 * connection and makes a drain that empties the source's queue and says whether a display changed.
 * It then hands the drain and the connection to watch. Watch runs the drain whenever the
 * descriptor is readable and, on a change, posts `changed` to the loop's next pass, guarded by a
 * flag the destructor clears.
 */
#include "platform/host/displays/DisplayChangeEvents.h"

#include <libudev.h>
#include <poll.h>

#include "platform/foundation/RunLoop.h"
#include "platform/host/x11/XConnectionLoss.h"
#include "platform/host/x11/XDisplayOpening.h"

// Last: the X headers define macros (Bool, None) that clash with our names.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace platform::host {

std::unique_ptr<DisplayChangeEvents> DisplayChangeEvents::fromX(RunLoop& loop, Changed changed) {
    // The deleter closes the connection on every early return; once watched, the callback keeps a
    // copy, so the connection stays open while the callback is held.
    std::shared_ptr<Display> display(x11::openDisplay(), [](Display* d) {
        if (d) XCloseDisplay(d);
    });
    int eventBase = 0, errorBase = 0;
    if (!display || !XRRQueryExtension(display.get(), &eventBase, &errorBase)) return nullptr;
    XRRSelectInput(display.get(), DefaultRootWindow(display.get()),
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    XFlush(display.get());
    const auto drain = [d = display.get(), eventBase] {
        bool changed = false;
        while (!x11::serverGone() && XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            // RRNotify carries the crtc and output changes, and any other event is read and
            // dropped. XRRUpdateConfiguration keeps Xlib's idea of the screen size current.
            if (event.type == eventBase + RRScreenChangeNotify || event.type == eventBase + RRNotify) {
                XRRUpdateConfiguration(&event);
                changed = true;
            }
        }
        return changed;
    };
    std::unique_ptr<DisplayChangeEvents> events(new DisplayChangeEvents(loop));
    events->watch(std::move(changed), ConnectionNumber(display.get()), drain, display);
    return events;
}

std::unique_ptr<DisplayChangeEvents> DisplayChangeEvents::fromUdev(RunLoop& loop, Changed changed) {
    udev* context = udev_new();
    // Without the udev daemon (a container) a monitor opens but never hears anything.
    udev_queue* queue = context ? udev_queue_new(context) : nullptr;
    const bool daemonRuns = queue && udev_queue_get_udev_is_active(queue) > 0;
    if (queue) udev_queue_unref(queue);
    udev_monitor* monitor = daemonRuns ? udev_monitor_new_from_netlink(context, "udev") : nullptr;
    // Owns the context too, so the early return below releases both, even when no monitor was
    // made.
    std::shared_ptr<udev_monitor> owner(monitor, [context](udev_monitor* m) {
        if (m) udev_monitor_unref(m);
        if (context) udev_unref(context);
    });
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "drm", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        return nullptr;
    }
    const auto drain = [monitor] {
        bool changed = false;
        while (udev_device* device = udev_monitor_receive_device(monitor)) {
            udev_device_unref(device);
            changed = true;
        }
        return changed;
    };
    std::unique_ptr<DisplayChangeEvents> events(new DisplayChangeEvents(loop));
    events->watch(std::move(changed), udev_monitor_get_fd(monitor), drain, owner);
    return events;
}

void DisplayChangeEvents::watch(Changed changed, int source, Drain drain, std::shared_ptr<void> owner) {
    const auto readable = [&loop = loop_, changed = std::move(changed), drain = std::move(drain),
                           owner = std::move(owner), alive = alive_] {
        if (drain()) {
            // Posted, not called: `changed` runs on the loop's next pass, and finds alive false if
            // the object was destroyed in between.
            loop.post([changed, alive] {
                if (*alive) changed();
            });
        }
    };
    readable();  // what is already queued would not wake the loop
    watch_ = loop_.watch(source, POLLIN, [readable](short) { readable(); });
}

DisplayChangeEvents::~DisplayChangeEvents() {
    *alive_ = false;
    loop_.unwatch(watch_);
}

}  // namespace platform::host
