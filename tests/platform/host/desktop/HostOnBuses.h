#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Process.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/sim/FixedTextMeasurer.h"
#include "platform/sim/ScriptedProcessRunner.h"
#include "platform/ui/InterfaceServices.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/desktop/DesktopBuses.h"

// A platform on real time with a captured log (and, when asked, its
// foundation and interface services), and the bus connections on private buses that
// serve the given mocked services. Each test's services are made on it and
// let go before the connections close.
struct HostOnBuses {
    enum class With { SystemServices, InterfaceServices };

    explicit HostOnBuses(std::initializer_list<const char*> services, With with = With::SystemServices)
        : buses(services) {
        if (with == With::InterfaceServices) {
            platform.preferencesFolder = preferences.path();
            platform.installFoundation(std::make_unique<platform::RealClock>(),
                                       std::make_unique<platform::Log>(platform::Log::Sink::Capture),
                                       std::make_unique<platform::sim::ScriptedProcessRunner>(), "");
            platform::ui::installInterfaceServices(platform, std::make_unique<platform::sim::FixedTextMeasurer>());
        } else {
            platform.log = std::make_unique<platform::Log>(platform::Log::Sink::Capture);
            platform.clock = std::make_unique<platform::RealClock>();
            platform.runLoop = std::make_unique<platform::RunLoop>(*platform.clock, *platform.log);
        }
        if (buses.ready()) bus = std::make_unique<platform::host::dbus::BusConnections>(*platform.runLoop, *platform.log);
    }

    ~HostOnBuses() {
        platform.powerAssertions.reset();
        platform.closedDisplaySwitch.reset();
        platform.loginSession.reset();
        platform.inputActivity.reset();
        platform.lid.reset();
        platform.screenSaver.reset();
        if (platform.hotkeys) platform.hotkeys->setSource(nullptr);
        bus.reset();
    }

    // Connects again with the session bus's daemon stopped, so that the
    // session bus is late (run "pause_bus(False, False)" to let it answer);
    // answers whether it is.
    bool connectWithSessionBusLate() {
        bus.reset();
        if (buses.run("pause_bus(False, True)") != "OK None") return false;
        bus = std::make_unique<platform::host::dbus::BusConnections>(*platform.runLoop, *platform.log);
        return bus->connecting(platform::host::dbus::BusKind::Session);
    }

    // Runs the main loop until the condition holds, for at most the limit.
    bool runUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            platform.runLoop->runFor(0.02);
        }
        return true;
    }

    // One line of Python in the mocks' process, the main loop serving the
    // buses meanwhile (for a line that waits on what this process does).
    std::string run(const std::string& line) {
        return buses.run(line, [this] { platform.runLoop->runUntilIdle(); });
    }

    DesktopBuses buses;
    TemporaryFolder preferences;
    platform::Platform platform;
    std::unique_ptr<platform::host::dbus::BusConnections> bus;
};

// How many of the captured log's lines say the text.
inline int linesSaying(const platform::Log& log, std::string_view text) {
    const auto lines = log.lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [text](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}
