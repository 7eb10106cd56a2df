#include "platform/host/LateSessionBus.h"

#include <algorithm>
#include <utility>

#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/LateSystemBus.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/dbus/NameReturnWatch.h"
#include "platform/host/idle/HostInputActivity.h"
#include "platform/host/power/DesktopInhibitors.h"
#include "platform/host/power/HostPowerAssertions.h"
#include "platform/host/screensaver/DesktopScreenSaver.h"

namespace platform::host {

namespace {

// Owned by platform.screenSaver and reached through a reference kept by the callbacks. desktops_
// tells whether a desktop screen saver is already in place, so the screen saver is not probed
// again.
class StandInScreenSaver final : public system::ScreenSaver {
public:
    explicit StandInScreenSaver(std::unique_ptr<system::ScreenSaver> saver)
        : saver_(std::move(saver)), desktops_(dynamic_cast<DesktopScreenSaver*>(saver_.get()) != nullptr) {}
    bool start() override { return saver_->start(); }
    void replace(std::unique_ptr<DesktopScreenSaver> saver) {
        saver_ = std::move(saver);
        desktops_ = true;
    }
    bool desktops() const { return desktops_; }

private:
    std::unique_ptr<system::ScreenSaver> saver_;
    bool desktops_;
};

// The desktop's session services Korvane uses, by the names they take.
constexpr const char* kDesktopSessionServices[] = {"org.gnome.SessionManager", "org.freedesktop.PowerManagement",
                                                   "org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver",
                                                   "org.gnome.Mutter.IdleMonitor"};

// Takes up what the session bus offers now and Korvane does not use yet: the
// desktop's inhibitors, its screen saver and its idle sources. Answers what
// it took, for the log.
std::vector<std::string> takeDesktopServices(Platform& platform, dbus::BusConnections& bus, StandInScreenSaver& saver) {
    std::vector<std::string> found;
    // The inhibitors are only offered to power assertions of the host's own kind. Each label it
    // answers becomes a log entry, such as "the inhibitor of " plus that label.
    if (auto* power = dynamic_cast<HostPowerAssertions*>(platform.powerAssertions.get())) {
        auto inhibitors = DesktopInhibitors::find(bus);
        for (const auto& label : power->useDesktopInhibitors(std::move(inhibitors.suspend), std::move(inhibitors.display))) {
            found.push_back("the inhibitor of " + label);
        }
    }
    // The ternary answers null when a desktop saver is already in place or there is no distributed
    // center, and then this block is skipped.
    if (auto answering = !saver.desktops() && platform.distributedCenter
                             ? DesktopScreenSaver::make(bus, *platform.distributedCenter)
                             : nullptr) {
        saver.replace(std::move(answering));
        found.emplace_back("the screen saver");
    }
    if (auto* idle = dynamic_cast<HostInputActivity*>(platform.inputActivity.get())) {
        auto sources = HostInputActivity::findSessionSources(bus);
        // Sources whose name the idle monitor already uses are dropped, so repeated probes neither
        // add nor log them again. For example, if "A" is used and "A" and "B" are found, only "B"
        // is added and logged.
        std::erase_if(sources, [idle](const HostInputActivity::Source& source) {
            return std::any_of(idle->sources().begin(), idle->sources().end(),
                               [&source](const auto& used) { return used.name == source.name; });
        });
        for (const auto& source : sources) found.push_back(source.name);
        idle->addSessionSources(std::move(sources));
    }
    return found;
}

}  // namespace

std::shared_ptr<void> followLateSessionBus(Platform& platform, dbus::BusConnections& bus,
                                           std::vector<LateSessionService> more) {
    // A bus that is neither connected nor connecting gets nothing: the screen saver is not wrapped
    // and null is answered. A connected bus skips the first-answer probe but still gets the name
    // watches below.
    if (!bus.connected(dbus::BusKind::Session) && !bus.connecting(dbus::BusKind::Session)) return nullptr;
    auto standIn = std::make_unique<StandInScreenSaver>(std::move(platform.screenSaver));
    StandInScreenSaver& saver = *standIn;
    platform.screenSaver = std::move(standIn);
    struct Following {
        std::shared_ptr<void> answering;
        std::vector<std::shared_ptr<void>> services;
    };
    // Shared so that the weak guard below notices when the caller drops the returned token.
    auto following = std::make_shared<Following>();
    if (bus.connecting(dbus::BusKind::Session)) {
        // Only a bus that is still connecting gets a first-answer probe. That probe also runs each
        // extra service and writes a single summary line, even when nothing was found.
        following->answering = bus.whenAnswering(dbus::BusKind::Session, [&platform, &bus, &saver, more = std::move(more)] {
            std::vector<std::string> found = takeDesktopServices(platform, bus, saver);
            for (const auto& service : more) {
                if (auto name = service()) found.push_back(std::move(*name));
            }
            sayLateBusServices(*platform.log, "session", found);
        });
    }
    // A desktop's services may also start after Korvane (its shell comes up
    // after the programs started at login): what one brings is taken up when
    // it takes its name, and asked for a while longer, since a service that
    // has just taken its name may not serve all its methods yet.
    const std::weak_ptr<void> guard = following;
    // Each name gets its own watch. When the name is taken, takeDesktopServices runs again under
    // the weak guard, so retaking ties its life to the returned token.
    for (const char* service : kDesktopSessionServices) {
        auto watch = dbus::followNameReturns(bus, dbus::BusKind::Session, service, [&platform, &bus, &saver, guard, service] {
            dbus::retakeUntilDone(
                bus, guard,
                [&platform, &bus, &saver, service](std::function<void(bool)> report) {
                    const auto found = takeDesktopServices(platform, bus, saver);
                    std::string said;
                    for (const auto& name : found) said += (said.empty() ? "" : ", ") + name;
                    // Nothing is logged when the probe found nothing new, so a retake that only
                    // repeats earlier results stays silent.
                    if (!found.empty()) {
                        platform.log->write(std::string(service) + " has started: Korvane uses " + said + " now");
                    }
                    report(false);
                },
                [](bool) {});
        });
        // A null watch is not kept; only real watches are held by the token.
        if (watch) following->services.push_back(std::move(watch));
    }
    return following;
}

}  // namespace platform::host
