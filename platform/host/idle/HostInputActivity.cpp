#include "platform/host/idle/HostInputActivity.h"

#include <chrono>

#include "platform/host/dbus/BusCalls.h"
#include "platform/host/logind/Logind.h"
#include "platform/host/pointer/OwnPointerMoves.h"
#include "platform/host/x11/XScreenSaverExtension.h"

namespace platform::host {

namespace {

constexpr const char* kMutter = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kScreenSaver = "org.freedesktop.ScreenSaver";

std::optional<std::int64_t> mutterIdle(dbus::BusThread& bus) {
    return bus.call<std::int64_t>(dbus::BusKind::Session, [](sd_bus* connection) -> std::optional<std::int64_t> {
        const auto reply =
            dbus::callMethod(connection, kMutter, "/org/gnome/Mutter/IdleMonitor/Core", kMutter, "GetIdletime");
        std::uint64_t milliseconds = 0;
        if (!reply || sd_bus_message_read(reply.message.get(), "t", &milliseconds) < 0) return std::nullopt;
        return static_cast<std::int64_t>(milliseconds);
    });
}

// Milliseconds, whatever the name says.
std::optional<std::int64_t> screenSaverIdle(dbus::BusThread& bus) {
    return bus.call<std::int64_t>(dbus::BusKind::Session, [](sd_bus* connection) -> std::optional<std::int64_t> {
        const auto reply = dbus::callMethod(connection, kScreenSaver, "/org/freedesktop/ScreenSaver", kScreenSaver,
                                            "GetSessionIdleTime");
        std::uint32_t milliseconds = 0;
        if (!reply || sd_bus_message_read(reply.message.get(), "u", &milliseconds) < 0) return std::nullopt;
        return static_cast<std::int64_t>(milliseconds);
    });
}

// IdleSinceHint is the wall-clock time (µs) idleness began, meaningful only while IdleHint is set.
std::optional<std::int64_t> logindIdle(dbus::BusThread& bus) {
    return bus.call<std::int64_t>(dbus::BusKind::System, [](sd_bus* connection) -> std::optional<std::int64_t> {
        const auto idle =
            dbus::readBoolProperty(connection, logind::kService, logind::kPath, logind::kManager, "IdleHint");
        if (!idle) return std::nullopt;
        if (!*idle) return 0;
        const auto since =
            dbus::readUInt64Property(connection, logind::kService, logind::kPath, logind::kManager, "IdleSinceHint");
        if (!since) return std::nullopt;
        const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        const auto idleMicroseconds = now - static_cast<std::int64_t>(*since);
        return idleMicroseconds > 0 ? idleMicroseconds / 1000 : 0;
    });
}

bool owned(dbus::BusThread& bus, dbus::BusKind kind, const char* name) {
    return bus.call<bool>(kind, [name](sd_bus* connection) {
                  return std::optional<bool>(dbus::hasOwner(connection, name));
              }).value_or(false);
}

}  // namespace

std::vector<HostInputActivity::Source> HostInputActivity::findSources(dbus::BusThread* bus,
                                                                      std::shared_ptr<XScreenSaverExtension> x11) {
    std::vector<Source> sources;
    if (bus && owned(*bus, dbus::BusKind::Session, kMutter)) {
        sources.push_back({"the compositor's idle monitor", [bus] { return mutterIdle(*bus); }});
    }
    if (bus && owned(*bus, dbus::BusKind::Session, kScreenSaver) && screenSaverIdle(*bus)) {
        sources.push_back({"the screen saver's idle time", [bus] { return screenSaverIdle(*bus); }});
    }
    if (x11) {
        sources.push_back({"the X screen saver extension", [x11]() -> std::optional<std::int64_t> {
                               const auto idle = x11->idleMilliseconds();
                               if (!idle) return std::nullopt;
                               return static_cast<std::int64_t>(*idle);
                           }});
    }
    if (bus && logind::available(*bus)) {
        sources.push_back({"the login manager's idle hint", [bus] { return logindIdle(*bus); }});
    }
    return sources;
}

std::optional<std::int64_t> HostInputActivity::idleMilliseconds() const {
    for (const auto& source : sources_) {
        if (auto idle = source.idleMilliseconds()) return idle;
    }
    return std::nullopt;
}

std::optional<std::int64_t> HostInputActivity::idleNanoseconds() const {
    auto milliseconds = idleMilliseconds();
    if (!milliseconds) return std::nullopt;
    if (ownMoves_) *milliseconds = ownMoves_->userIdleMilliseconds(*milliseconds, std::chrono::steady_clock::now());
    return *milliseconds * 1000000;
}

double HostInputActivity::secondsSinceLastInputEvent() const {
    return static_cast<double>(idleMilliseconds().value_or(0)) / 1000.0;
}

}  // namespace platform::host
