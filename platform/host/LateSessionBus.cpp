#include "platform/host/LateSessionBus.h"

#include <utility>

#include "platform/Platform.h"
#include "platform/host/LateSystemBus.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/idle/HostInputActivity.h"
#include "platform/host/power/DesktopInhibitors.h"
#include "platform/host/power/HostPowerAssertions.h"
#include "platform/host/screensaver/DesktopScreenSaver.h"

namespace platform::host {

namespace {

class StandInScreenSaver final : public system::ScreenSaver {
public:
    explicit StandInScreenSaver(std::unique_ptr<system::ScreenSaver> saver) : saver_(std::move(saver)) {}
    bool start() override { return saver_->start(); }
    void replace(std::unique_ptr<system::ScreenSaver> saver) { saver_ = std::move(saver); }

private:
    std::unique_ptr<system::ScreenSaver> saver_;
};

}  // namespace

std::shared_ptr<void> followLateSessionBus(Platform& platform, dbus::BusConnections& bus,
                                           std::vector<LateSessionService> more) {
    if (!bus.connecting(dbus::BusKind::Session)) return nullptr;
    auto standIn = std::make_unique<StandInScreenSaver>(std::move(platform.screenSaver));
    auto* saver = standIn.get();
    platform.screenSaver = std::move(standIn);
    return bus.whenAnswering(dbus::BusKind::Session, [&platform, &bus, saver, more = std::move(more)] {
        std::vector<std::string> found;
        if (auto* power = dynamic_cast<HostPowerAssertions*>(platform.powerAssertions.get())) {
            auto inhibitors = DesktopInhibitors::find(bus);
            for (const auto& label : power->useDesktopInhibitors(std::move(inhibitors.suspend), std::move(inhibitors.display))) {
                found.push_back("the inhibitor of " + label);
            }
        }
        if (auto answering = platform.distributedCenter ? DesktopScreenSaver::make(bus, *platform.distributedCenter)
                                                        : nullptr) {
            saver->replace(std::move(answering));
            found.emplace_back("the screen saver");
        }
        if (auto* idle = dynamic_cast<HostInputActivity*>(platform.inputActivity.get())) {
            auto sources = HostInputActivity::findSessionSources(bus);
            for (const auto& source : sources) found.push_back(source.name);
            idle->addSessionSources(std::move(sources));
        }
        for (const auto& service : more) {
            if (auto name = service()) found.push_back(std::move(*name));
        }
        sayLateBusServices(*platform.log, "session", found);
    });
}

}  // namespace platform::host
