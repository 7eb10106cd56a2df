#pragma once

#include <cstdint>
#include <memory>

#include "platform/system/UsbDevices.h"

namespace platform {
class Log;
class RunLoop;
}  // namespace platform

namespace platform::host {

// USB devices through udev: the "usb_device" devices of the "usb" subsystem
// attached at start, then udev's add and remove events, read when the main
// loop finds the monitor readable and handed on to it in the default mode.
class UdevUsbDevices : public system::UsbDevices {
public:
    UdevUsbDevices(RunLoop& loop, Log& log);
    ~UdevUsbDevices() override;
    UdevUsbDevices(const UdevUsbDevices&) = delete;
    UdevUsbDevices& operator=(const UdevUsbDevices&) = delete;

    // Whether the machine has a USB bus to watch.
    static bool available();

    bool start(Handlers handlers) override;
    void stop() override;
    bool isMonitoring() const override { return monitoring_; }

private:
    struct Delivery;
    struct Monitor;
    void readEvents();

    RunLoop& loop_;
    Log& log_;
    std::shared_ptr<Delivery> delivery_;
    // On from before the first batch is delivered: a handler that asks sees
    // monitoring on, and its start() is refused instead of starting again.
    bool monitoring_ = false;
    std::unique_ptr<Monitor> monitor_;
    uint64_t watch_ = 0;
};

}  // namespace platform::host
