/*
 * Turns the attribute sets read from sysfs into device descriptions and keeps them by sysfs path.
 * A removal then reports what was read when the device came.
 */
#include "platform/host/usb/UsbDeviceCache.h"

namespace platform::host {

namespace {

// True only for "usb" followed by one or more digits: "usb1" and "usb12" pass, while "usb",
// "usb1-1" and "1-4.2" fail.
bool isRootHub(const std::string& sysname) {
    return sysname.size() > 3 && sysname.rfind("usb", 0) == 0 &&
           sysname.find_first_not_of("0123456789", 3) == std::string::npos;
}

}  // namespace

system::UsbDevice describeUsbDevice(const UsbAttributes& attributes) {
    // A removable value of "unknown", or none at all, counts as not built in.
    return {attributes.product, attributes.serial, isRootHub(attributes.sysname) || attributes.removable == "fixed"};
}

system::UsbDevice UsbDeviceCache::added(const std::string& syspath, const UsbAttributes& attributes) {
    system::UsbDevice device = describeUsbDevice(attributes);
    // Adding the same path again replaces the earlier entry.
    devices_[syspath] = device;
    return device;
}

std::optional<system::UsbDevice> UsbDeviceCache::removed(const std::string& syspath) {
    const auto found = devices_.find(syspath);
    if (found == devices_.end()) return std::nullopt;
    // The entry is moved out before it is erased.
    system::UsbDevice device = std::move(found->second);
    devices_.erase(found);
    return device;
}

}  // namespace platform::host
