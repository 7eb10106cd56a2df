#include "platform/host/lid/PolledLid.h"

#include <fstream>
#include <string>
#include <system_error>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/logind/Logind.h"

namespace platform::host {

PolledLid::~PolledLid() {
    if (timer_) timer_->invalidate();
}

void PolledLid::setObserver(Observer observer) {
    observer_ = std::move(observer);
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
    if (!observer_) return;
    last_ = read_();
    timer_ = loop_.scheduleTimer(kPollInterval, true, [this](Timer&) {
        if (!poll_) {
            take(read_());
            return;
        }
        poll_([weak = std::weak_ptr<PolledLid*>(self_)](std::optional<bool> now) {
            if (auto self = weak.lock()) (*self)->take(now);
        });
    }, {}, RunLoopModes::Common);
}

void PolledLid::take(std::optional<bool> now) {
    if (now && last_ && *now != *last_ && observer_) observer_(*now);
    if (now) last_ = now;
}

std::unique_ptr<PolledLid> PolledLid::fromLogind(dbus::BusThread& bus) {
    const auto readLidClosed = [](sd_bus* connection) {
        return dbus::readBoolProperty(connection, logind::kService, logind::kPath, logind::kManager, "LidClosed");
    };
    auto read = [&bus, readLidClosed]() { return bus.call<bool>(dbus::BusKind::System, readLidClosed); };
    // The watch never makes the main thread wait for the bus.
    auto poll = [&bus, readLidClosed](std::function<void(std::optional<bool>)> deliver) {
        bus.post(dbus::BusKind::System, [&bus, readLidClosed, deliver = std::move(deliver)](sd_bus* connection) {
            bus.mainLoop().post([deliver, now = readLidClosed(connection)] { deliver(now); });
        });
    };
    if (!read()) return nullptr;
    return std::make_unique<PolledLid>(bus.mainLoop(), read, poll);
}

std::unique_ptr<PolledLid> PolledLid::fromAcpi(RunLoop& loop, const std::filesystem::path& root) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root / "proc/acpi/button/lid", error)) {
        const auto state = entry.path() / "state";
        if (!std::filesystem::exists(state, error)) continue;
        // "state:      closed" or "state:      open"
        return std::make_unique<PolledLid>(loop, [state]() -> std::optional<bool> {
            std::ifstream file(state);
            std::string line;
            if (!std::getline(file, line)) return std::nullopt;
            if (line.find("closed") != std::string::npos) return true;
            if (line.find("open") != std::string::npos) return false;
            return std::nullopt;
        });
    }
    return nullptr;
}

}  // namespace platform::host
