/*
 * Gives the user's idle time in milliseconds from the first of several sources that answers. The
 * session-bus methods and logind's properties each sit behind an AnsweredIdleTime, which keeps the
 * last reply and adds the time passed since it came. findSources orders the sources: the
 * compositor's idle monitor, then the screen saver, then the X extension, then logind.
 * idleMilliseconds asks every source and keeps the first answer. idleNanoseconds also leaves out
 * the program's own pointer moves, while secondsSinceLastInputEvent counts them.
 */
#include "platform/host/idle/HostInputActivity.h"

#include <chrono>

#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/LastAnswer.h"
#include "platform/host/logind/Logind.h"
#include "platform/host/pointer/OwnPointerMoves.h"
#include "platform/host/x11/XScreenSaverExtension.h"

namespace platform::host {

namespace {

constexpr const char* kMutter = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kScreenSaver = "org.freedesktop.ScreenSaver";

// The idle time a bus service answered last: between answers it grows with
// the clock.
class AnsweredIdleTime {
public:
    using Read = std::function<std::optional<std::int64_t>(const dbus::Reply&)>;

    AnsweredIdleTime(dbus::BusConnections& bus, dbus::BusKind kind, dbus::MethodCall call, Read read)
        : answer_(dbus::askByCall<std::int64_t>(bus, kind, std::move(call), std::move(read))) {}

    // The known answer plus the time since it came: an answer of 3000 ms received 400 ms ago gives
    // 3400 ms.
    std::optional<std::int64_t> idleMilliseconds() const {
        const auto& known = answer_.read();
        // No answer has been received yet, or the last one could not be read.
        if (!known) return std::nullopt;
        const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                 answer_.answeredAt())
                               .count();
        return *known + since;
    }

private:
    dbus::LastAnswer<std::int64_t> answer_;
};

// A session-bus method that answers the idle time in milliseconds, as an
// unsigned number of the sd-bus type (T its C type).
template <typename T>
std::shared_ptr<AnsweredIdleTime> millisecondsMethod(dbus::BusConnections& bus, const char* service, const char* path,
                                                     const char* member, const char* type) {
    return std::make_shared<AnsweredIdleTime>(
        bus, dbus::BusKind::Session, dbus::MethodCall{service, path, service, member, {}},
        [type](const dbus::Reply& reply) -> std::optional<std::int64_t> {
            // The type string must name T's sd-bus type, or the read fills the wrong width; an
            // error reply or a failed read gives no answer.
            T milliseconds = 0;
            if (!reply || sd_bus_message_read(reply.message.get(), type, &milliseconds) < 0) return std::nullopt;
            return static_cast<std::int64_t>(milliseconds);
        });
}

std::shared_ptr<AnsweredIdleTime> mutterIdle(dbus::BusConnections& bus) {
    // "t" is the 64-bit unsigned type, read into a std::uint64_t.
    return millisecondsMethod<std::uint64_t>(bus, kMutter, "/org/gnome/Mutter/IdleMonitor/Core", "GetIdletime", "t");
}

// Milliseconds, whatever the name says.
std::shared_ptr<AnsweredIdleTime> screenSaverIdle(dbus::BusConnections& bus) {
    // "u" is the 32-bit unsigned type, read into a std::uint32_t.
    return millisecondsMethod<std::uint32_t>(bus, kScreenSaver, "/org/freedesktop/ScreenSaver", "GetSessionIdleTime",
                                             "u");
}

// IdleSinceHintMonotonic is the monotonic time (µs) idleness began, meaningful only while IdleHint is
// set; IdleSinceHint, the same on the wall clock, serves where the former is missing or 0 (a setting
// of the wall clock then moves the answer).
std::shared_ptr<AnsweredIdleTime> logindIdle(dbus::BusConnections& bus) {
    // One GetAll on the system bus fetches every property of the manager interface, so all three
    // idle properties come from one reply.
    return std::make_shared<AnsweredIdleTime>(
        bus, dbus::BusKind::System,
        dbus::MethodCall{logind::kService, logind::kPath, "org.freedesktop.DBus.Properties", "GetAll",
                         [](sd_bus_message* message) { return sd_bus_message_append(message, "s", logind::kManager); }},
        [](const dbus::Reply& reply) -> std::optional<std::int64_t> {
            if (!reply) return std::nullopt;
            const auto idle = dbus::boolProperty(reply.message.get(), "IdleHint");
            // A reply without IdleHint says nothing about idleness.
            if (!idle) return std::nullopt;
            // Not idle: the idle time is 0, whatever the IdleSince properties hold.
            if (!*idle) return 0;
            const auto micros = [](auto clockNow) {
                return std::chrono::duration_cast<std::chrono::microseconds>(clockNow.time_since_epoch()).count();
            };
            const auto monotonicSince = dbus::uint64Property(reply.message.get(), "IdleSinceHintMonotonic");
            // The monotonic property is used only when present and not 0; otherwise the wall-clock
            // one is used.
            const bool monotonic = monotonicSince && *monotonicSince != 0;
            const auto since = monotonic ? monotonicSince : dbus::uint64Property(reply.message.get(), "IdleSinceHint");
            if (!since) return std::nullopt;
            // The clock matches the chosen property: for since = 10,000,000 µs and now =
            // 12,500,000 µs, the idle time is 2,500,000 µs, which is 2500 ms.
            const auto now = monotonic ? micros(std::chrono::steady_clock::now())
                                       : micros(std::chrono::system_clock::now());
            const auto idleMicroseconds = now - static_cast<std::int64_t>(*since);
            // A start time at or after now, for example after the wall clock was set back, gives 0
            // rather than a negative time.
            return idleMicroseconds > 0 ? idleMicroseconds / 1000 : 0;
        });
}

// The lambda holds the shared_ptr, so the source and its last answer live as long as the function.
std::function<std::optional<std::int64_t>()> answered(std::shared_ptr<AnsweredIdleTime> source) {
    return [source] { return source->idleMilliseconds(); };
}

// One trial call of GetSessionIdleTime: any reply counts as answering, and no session connection
// gives false.
bool answersIdleTime(dbus::BusConnections& bus) {
    return bus.call<bool>(dbus::BusKind::Session, [](sd_bus* connection) {
                  return std::optional<bool>(static_cast<bool>(dbus::callMethod(
                      connection, kScreenSaver, "/org/freedesktop/ScreenSaver", kScreenSaver, "GetSessionIdleTime")));
              }).value_or(false);
}

}  // namespace

std::vector<HostInputActivity::Source> HostInputActivity::findSessionSources(dbus::BusConnections& bus) {
    std::vector<Source> sources;
    // A name owner is enough for the compositor's monitor; the screen saver must also answer a
    // trial call.
    if (dbus::hasOwner(bus, dbus::BusKind::Session, kMutter)) {
        sources.push_back({"the compositor's idle monitor", answered(mutterIdle(bus))});
    }
    if (dbus::hasOwner(bus, dbus::BusKind::Session, kScreenSaver) && answersIdleTime(bus)) {
        sources.push_back({"the screen saver's idle time", answered(screenSaverIdle(bus))});
    }
    return sources;
}

std::vector<HostInputActivity::Source> HostInputActivity::findSources(dbus::BusConnections* bus,
                                                                      std::shared_ptr<XScreenSaverExtension> x11) {
    // Without a bus only the X extension can be a source.
    std::vector<Source> sources = bus ? findSessionSources(*bus) : std::vector<Source>{};
    if (x11) {
        sources.push_back({"the X screen saver extension", [x11]() -> std::optional<std::int64_t> {
                               const auto idle = x11->idleMilliseconds();
                               if (!idle) return std::nullopt;
                               return static_cast<std::int64_t>(*idle);
                           }});
    }
    if (bus && logind::available(*bus)) {
        sources.push_back({"the login manager's idle hint", answered(logindIdle(*bus))});
    }
    return sources;
}

std::optional<std::int64_t> HostInputActivity::idleMilliseconds() const {
    // Every source is asked, so that each keeps an answer of its own at hand
    // for when one before it stops answering.
    std::optional<std::int64_t> first;
    for (const auto& source : sources_) {
        const auto idle = source.idleMilliseconds();
        // A source without an answer leaves first empty for the next: answers none, 5000 and 7000
        // give 5000.
        if (!first) first = idle;
    }
    return first;
}

std::optional<std::int64_t> HostInputActivity::idleNanoseconds() const {
    auto milliseconds = idleMilliseconds();
    if (!milliseconds) return std::nullopt;
    // Pointer moves this program made are taken out of the idle time.
    if (ownMoves_) *milliseconds = ownMoves_->userIdleMilliseconds(*milliseconds, std::chrono::steady_clock::now());
    // Milliseconds to nanoseconds: 1500 ms becomes 1,500,000,000 ns.
    return *milliseconds * 1000000;
}

double HostInputActivity::secondsSinceLastInputEvent() const {
    // The program's own pointer moves are not taken out here, and no answer counts as 0.
    return static_cast<double>(idleMilliseconds().value_or(0)) / 1000.0;
}

}  // namespace platform::host
