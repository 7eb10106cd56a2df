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
        const auto now = read_();
        if (now && last_ && *now != *last_ && observer_) observer_(*now);
        if (now) last_ = now;
    }, {}, RunLoopModes::Common);
}

std::unique_ptr<PolledLid> PolledLid::fromLogind(dbus::BusThread& bus) {
    auto read = [&bus]() {
        return bus.call<bool>(dbus::BusKind::System, [](sd_bus* connection) {
            return dbus::readBoolProperty(connection, logind::kService, logind::kPath, logind::kManager, "LidClosed");
        });
    };
    if (!read()) return nullptr;
    return std::make_unique<PolledLid>(bus.mainLoop(), read);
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
