/*
 * Watches USB devices through libudev for the run loop. start lists the attached devices into a
 * UsbDeviceCache, hands them over as one batch, and then gives the cache and monitor to a Monitor.
 * It also has the loop call readEvents whenever the monitor's socket is readable, and each add or
 * remove is then posted back to the loop as a task of its own. Delivery is shared between the
 * object and those posted tasks, so stop can switch it off and turn tasks already queued into
 * no-ops. The destructor calls stop.
 */
#include "platform/host/usb/UdevUsbDevices.h"

#include <libudev.h>
#include <poll.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/usb/UsbDeviceCache.h"

namespace platform::host {

namespace {

// A single deleter serves every libudev type, each overload calling its own unref, so Owned<T>
// works for all four.
struct UdevUnref {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_monitor* m) const { udev_monitor_unref(m); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <typename T>
using Owned = std::unique_ptr<T, UdevUnref>;

// Trailing newlines and spaces of the sysfs file are trimmed, so "Keyboard\n" becomes "Keyboard".
// A missing attribute gives nullopt, which is distinct from an empty one.
std::optional<std::string> attribute(udev_device* device, const char* name) {
    const char* value = udev_device_get_sysattr_value(device, name);
    if (!value) return std::nullopt;
    std::string text(value);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Without a sysname the field is empty, which isRootHub never takes for a root hub.
UsbAttributes attributesOf(udev_device* device) {
    const char* sysname = udev_device_get_sysname(device);
    return {sysname ? sysname : "", attribute(device, "product"), attribute(device, "serial"),
            attribute(device, "removable")};
}

// udev's own events when its daemon runs, else the kernel's (a container).
Owned<udev_monitor> openMonitor(udev* context) {
    std::error_code error;
    // An error while checking counts as the control file being absent, so the kernel's events are
    // used.
    const char* source = std::filesystem::exists("/run/udev/control", error) ? "udev" : "kernel";
    Owned<udev_monitor> monitor(udev_monitor_new_from_netlink(context, source));
    // The filter keeps interfaces and other subsystems from waking the loop. Any failure yields
    // null, and start then reports USB as unwatchable.
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "usb", "usb_device") < 0 ||
        udev_monitor_enable_receiving(monitor.get()) < 0) {
        return nullptr;
    }
    return monitor;
}

}  // namespace

// Shared with every posted task. stop clears active, after which queued tasks do nothing.
struct UdevUsbDevices::Delivery {
    Handlers handlers;
    bool active = true;
};

// Members are destroyed in reverse order, so the monitor is unreffed before its udev context.
struct UdevUsbDevices::Monitor {
    Owned<udev> context;
    Owned<udev_monitor> monitor;
    UsbDeviceCache cache;
};

UdevUsbDevices::UdevUsbDevices(RunLoop& loop, Log& log) : loop_(loop), log_(log) {}

UdevUsbDevices::~UdevUsbDevices() { stop(); }

bool UdevUsbDevices::available() {
    std::error_code error;
    return std::filesystem::is_directory("/sys/bus/usb/devices", error);
}

bool UdevUsbDevices::start(Handlers handlers) {
    // A second start while monitoring succeeds but keeps the first handlers; the new ones are
    // dropped.
    if (isMonitoring()) return true;
    Owned<udev> context(udev_new());
    Owned<udev_monitor> monitor = context ? openMonitor(context.get()) : nullptr;
    Owned<udev_enumerate> listing(context ? udev_enumerate_new(context.get()) : nullptr);
    // Logged once under its key. Whatever was created is freed by Owned on return.
    if (!monitor || !listing) {
        log_.writeOnce("usb.monitor", "USB devices cannot be watched on this machine, no USB device is reported");
        return false;
    }
    // The monitor listens before the listing, so that no device falls between the two.
    UsbDeviceCache cache;
    std::vector<system::UsbDevice> attached;
    udev_enumerate_add_match_subsystem(listing.get(), "usb");
    udev_enumerate_add_match_property(listing.get(), "DEVTYPE", "usb_device");
    udev_enumerate_scan_devices(listing.get());
    udev_list_entry* entry = nullptr;
    // Paths whose device cannot be built are skipped.
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(listing.get())) {
        const char* path = udev_list_entry_get_name(entry);
        Owned<udev_device> device(path ? udev_device_new_from_syspath(context.get(), path) : nullptr);
        // Recorded in the cache, so a later removal of a listed device is reported too.
        if (device) attached.push_back(cache.added(path, attributesOf(device.get())));
    }

    delivery_ = std::make_shared<Delivery>(Delivery{std::move(handlers), true});
    const auto delivery = delivery_;
    monitoring_ = true;
    // matched receives the whole batch, even when it is empty. terminated is then called once with
    // an empty list.
    if (delivery->handlers.matched) delivery->handlers.matched(attached);
    if (delivery->active && delivery->handlers.terminated) delivery->handlers.terminated({});
    // If a handler called stop, the local context, monitor and cache are freed here, and monitor_
    // stays null.
    if (!delivery->active) return true;  // a handler stopped monitoring

    // The socket is taken before the monitor is moved into monitor_.
    const int fd = udev_monitor_get_fd(monitor.get());
    monitor_ = std::make_unique<Monitor>(Monitor{std::move(context), std::move(monitor), std::move(cache)});
    // The callback captures this. stop, which the destructor runs, removes the watch.
    watch_ = loop_.watch(fd, POLLIN, [this](short) { readEvents(); });
    return true;
}

// The monitor's socket does not block: each call reads what is queued.
void UdevUsbDevices::readEvents() {
    // monitor_ is checked on every pass. A null device means the queue is empty.
    while (monitor_) {
        Owned<udev_device> device(udev_monitor_receive_device(monitor_->monitor.get()));
        if (!device) return;
        const char* action = udev_device_get_action(device.get());
        const char* path = udev_device_get_syspath(device.get());
        // Events without an action or a path are skipped.
        if (!action || !path) continue;
        std::optional<system::UsbDevice> changed;
        const bool added = std::strcmp(action, "add") == 0;
        // An add for a path already cached replaces the entry and is reported again.
        if (added) {
            changed = monitor_->cache.added(path, attributesOf(device.get()));
        } else if (std::strcmp(action, "remove") == 0) {
            // A remove for an unknown path gives nullopt, so nothing is posted. Other actions,
            // such as "change", are ignored too.
            changed = monitor_->cache.removed(path);
        }
        if (!changed) continue;
        // Each task holds its own copy of the Delivery pointer, so the Delivery outlives stop's
        // reset. Its active flag then makes the task return early.
        loop_.post(
            [delivery = delivery_, added, device = std::move(*changed)] {
                if (!delivery->active) return;
                // Each device goes to the handler in a list of its own.
                const auto& handler = added ? delivery->handlers.matched : delivery->handlers.terminated;
                if (handler) handler({device});
            },
            RunLoopMode::Default);
    }
}

void UdevUsbDevices::stop() {
    // Clearing active first lets start, and tasks already queued, see the stop. The watch is
    // removed before the monitor is freed, so the loop cannot call readEvents on a freed monitor.
    monitoring_ = false;
    if (delivery_) delivery_->active = false;
    delivery_.reset();
    loop_.unwatch(watch_);
    watch_ = 0;
    monitor_.reset();
}

}  // namespace platform::host
