#include "platform/host/logind/LidSwitchInhibitor.h"

#include <unistd.h>

#include "platform/foundation/Log.h"
#include "platform/host/logind/Logind.h"

namespace platform::host {

namespace {
constexpr const char* kLidReason = "Keeping the machine awake with its display closed";
}  // namespace

LidSwitchInhibitor::~LidSwitchInhibitor() {
    if (fd_ >= 0) ::close(fd_);
}

bool LidSwitchInhibitor::setClosedDisplayMode(bool on) {
    lost_ = false;
    if (!on) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return true;
    }
    if (fd_ >= 0) return true;
    const auto lock = logind::inhibit(bus_, "handle-lid-switch", kLidReason, "block");
    if (lock.fd < 0) {
        log_.write("The login manager refused closed-display mode: " + lock.error);
        return false;
    }
    fd_ = lock.fd;
    sayWhenTheDesktopHandlesTheLid();
    return true;
}

bool LidSwitchInhibitor::forgetLock() {
    if (fd_ < 0) return false;
    ::close(fd_);
    fd_ = -1;
    lost_ = true;
    return true;
}

bool LidSwitchInhibitor::takeLostLock() {
    if (lost_ && fd_ < 0) fd_ = logind::inhibit(bus_, "handle-lid-switch", kLidReason, "block").fd;
    lost_ = lost_ && fd_ < 0;
    return !lost_;
}

// A desktop that handles the lid itself holds the same inhibitor and applies
// its own setting on closing the lid, whatever ours says.
void LidSwitchInhibitor::sayWhenTheDesktopHandlesTheLid() {
    const auto listed = logind::listInhibitors(bus_);
    if (!listed) return;
    const auto self = static_cast<std::uint32_t>(::getpid());
    for (const auto& entry : *listed) {
        if (entry.pid != self && entry.who != logind::kWho && entry.mode == "block" &&
            entry.what.find("handle-lid-switch") != std::string::npos) {
            log_.writeOnce("closedDisplay.desktop",
                           "The desktop handles the lid itself (" + entry.who +
                               "): its own setting decides what closing the lid does");
            return;
        }
    }
}

}  // namespace platform::host
