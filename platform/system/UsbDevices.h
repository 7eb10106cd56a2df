#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::system {

// One USB device as the system describes it. Either text may be missing:
// many devices report no serial number, a few no product name.
struct UsbDevice {
    std::optional<std::string> productName;
    std::optional<std::string> serialNumber;
    // Part of the machine itself (a built-in camera, keyboard or hub).
    bool builtIn = false;

    bool operator==(const UsbDevice&) const = default;
};

// Attach and removal notices of USB devices, while monitoring is started.
//
// start() arms two notifications and reports each once at once, on the
// calling (main) thread, as arming them does: the matched handler with every
// device attached now, then the terminated handler with the devices removed
// since arming (normally none, an empty batch). A notification that cannot be
// armed is not reported and stays silent. Later batches reach the handlers on
// the main thread through its run loop, in the default mode only: while a menu
// is tracked or a modal panel runs they wait until the loop is back in the
// default mode. After stop() no batch is delivered, not even one already on
// its way.
class UsbDevices {
public:
    using Batch = std::function<void(const std::vector<UsbDevice>& devices)>;

    struct Handlers {
        Batch matched;
        Batch terminated;
    };

    virtual ~UsbDevices() = default;

    // Starts monitoring with the handlers (see above); false when neither
    // notification could be armed, which leaves monitoring off. Starting while
    // monitoring does nothing and answers true.
    virtual bool start(Handlers handlers) = 0;
    // Stops monitoring; harmless when off.
    virtual void stop() = 0;
    virtual bool isMonitoring() const = 0;
};

}  // namespace platform::system
