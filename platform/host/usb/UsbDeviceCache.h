#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/system/UsbDevices.h"

namespace platform::host {

// What the kernel's attribute files say about one USB device.
struct UsbAttributes {
    std::string sysname;  // "usb1" for a root hub, "1-4.2" for a device
    std::optional<std::string> product;
    std::optional<std::string> serial;
    std::optional<std::string> removable;  // "removable", "fixed" or "unknown"
};

// The device an attribute set describes: built in when it is a root hub or
// its port says it cannot be unplugged.
system::UsbDevice describeUsbDevice(const UsbAttributes& attributes);

// The attached devices by their sysfs path. The attribute files are gone once
// a device is removed, so what the removal reports is what was read when it came.
class UsbDeviceCache {
public:
    system::UsbDevice added(const std::string& syspath, const UsbAttributes& attributes);
    // The device as it was added; nullopt for a path never added.
    std::optional<system::UsbDevice> removed(const std::string& syspath);
    std::size_t count() const { return devices_.size(); }

private:
    std::unordered_map<std::string, system::UsbDevice> devices_;
};

}  // namespace platform::host
