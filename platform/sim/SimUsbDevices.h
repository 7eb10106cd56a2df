#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/system/UsbDevices.h"

namespace platform::sim {

// USB devices a test plugs in and pulls out. While monitoring, every change
// is posted to the run loop in the default mode, as the real notices are;
// without a run loop nothing is delivered after start. A test may make
// either notification fail to arm.
class SimUsbDevices : public system::UsbDevices {
public:
    explicit SimUsbDevices(RunLoop* runLoop) : runLoop_(runLoop) {}

    bool start(Handlers handlers) override {
        if (monitoring_) {
            return true;
        }
        if (!matchedArms_ && !terminatedArms_) {
            return false;
        }
        monitoring_ = std::make_shared<Handlers>();
        if (matchedArms_) {
            monitoring_->matched = std::move(handlers.matched);
        }
        if (terminatedArms_) {
            monitoring_->terminated = std::move(handlers.terminated);
        }
        ++starts_;
        const auto armed = monitoring_;
        if (armed->matched) {
            armed->matched(attached_);
        }
        if (armed->terminated) {
            armed->terminated({});
        }
        return true;
    }
    void stop() override { monitoring_.reset(); }
    bool isMonitoring() const override { return monitoring_ != nullptr; }

    // --- Test controls -----------------------------------------------------
    void setArms(bool matched, bool terminated) {
        matchedArms_ = matched;
        terminatedArms_ = terminated;
    }
    void plugIn(const system::UsbDevice& device) { plugIn(std::vector<system::UsbDevice>{device}); }
    void plugIn(const std::vector<system::UsbDevice>& devices) {
        attached_.insert(attached_.end(), devices.begin(), devices.end());
        deliver(devices, &Handlers::matched);
    }
    // Pulls out one device equal to the given one (nothing when none is in).
    void pullOut(const system::UsbDevice& device) {
        const auto found = std::find(attached_.begin(), attached_.end(), device);
        if (found == attached_.end()) {
            return;
        }
        attached_.erase(found);
        deliver({device}, &Handlers::terminated);
    }
    const std::vector<system::UsbDevice>& attached() const { return attached_; }
    int starts() const { return starts_; }

private:
    void deliver(std::vector<system::UsbDevice> batch, system::UsbDevices::Batch Handlers::*handler) {
        if (!monitoring_ || !runLoop_) {
            return;
        }
        std::weak_ptr<Handlers> armed = monitoring_;
        runLoop_->post(
            [armed, batch = std::move(batch), handler] {
                if (const auto handlers = armed.lock(); handlers && (*handlers).*handler) {
                    ((*handlers).*handler)(batch);
                }
            },
            RunLoopMode::Default);
    }

    RunLoop* runLoop_;
    std::shared_ptr<Handlers> monitoring_;
    std::vector<system::UsbDevice> attached_;
    bool matchedArms_ = true;
    bool terminatedArms_ = true;
    int starts_ = 0;
};

}  // namespace platform::sim
