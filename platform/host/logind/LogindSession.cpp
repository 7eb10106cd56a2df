#include "platform/host/logind/LogindSession.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/logind/Logind.h"

namespace platform::host {

namespace {

// The session of this process, else the one the login put in our environment.
std::optional<std::string> ownSessionPath(sd_bus* connection) {
    auto reply = dbus::callMethod(connection, logind::kService, logind::kPath, logind::kManager, "GetSessionByPID",
                                  "u", static_cast<std::uint32_t>(::getpid()));
    if (!reply) {
        const char* id = std::getenv("XDG_SESSION_ID");
        if (!id || !*id) return std::nullopt;
        reply = dbus::callMethod(connection, logind::kService, logind::kPath, logind::kManager, "GetSession", "s", id);
    }
    const char* path = nullptr;
    if (!reply || sd_bus_message_read(reply.message.get(), "o", &path) < 0 || !path) return std::nullopt;
    return std::string(path);
}

}  // namespace

std::unique_ptr<LogindSession> LogindSession::make(dbus::BusThread& bus, NotificationCenter& distributed) {
    struct Found {
        std::string path;
        bool locked;
    };
    const auto found = bus.call<Found>(dbus::BusKind::System, [](sd_bus* connection) -> std::optional<Found> {
        auto path = ownSessionPath(connection);
        if (!path) return std::nullopt;
        const auto locked =
            dbus::readBoolProperty(connection, logind::kService, path->c_str(), logind::kSession, "LockedHint");
        return Found{std::move(*path), locked.value_or(false)};
    });
    if (!found) return nullptr;
    std::unique_ptr<LogindSession> session(new LogindSession(bus, distributed, found->path, found->locked));
    RunLoop& loop = bus.mainLoop();
    std::weak_ptr<LogindSession*> self = session->self_;
    bus.subscribe(dbus::BusKind::System, logind::kService, found->path, "org.freedesktop.DBus.Properties",
                  "PropertiesChanged", [&loop, self](sd_bus_message* signal) {
                      const auto locked = dbus::changedBoolProperty(signal, logind::kSession, "LockedHint");
                      if (!locked) return;
                      loop.post([self, locked = *locked] {
                          if (auto session = self.lock()) (*session)->lockedChanged(locked);
                      });
                  });
    return session;
}

LogindSession::~LogindSession() = default;

std::optional<Value::Dictionary> LogindSession::currentSessionRecord() const {
    Value::Dictionary record{{"SessionObjectPath", Value(path_)}};
    if (locked_) record[std::string(system::kSessionScreenIsLockedKey)] = Value(true);
    return record;
}

void LogindSession::lockedChanged(bool locked) {
    if (locked == locked_) return;
    locked_ = locked;
    distributed_.post(std::string(locked ? system::kScreenIsLockedNotification : system::kScreenIsUnlockedNotification));
}

bool LogindSession::lockScreen() {
    return bus_.call<bool>(dbus::BusKind::System, [path = path_](sd_bus* connection) {
                   return std::optional<bool>(static_cast<bool>(
                       dbus::callMethod(connection, logind::kService, path.c_str(), logind::kSession, "Lock")));
               }).value_or(false);
}

std::optional<bool> LogindSession::remoteUserConnected() const {
    return bus_.call<bool>(dbus::BusKind::System, [](sd_bus* connection) -> std::optional<bool> {
        const auto reply = dbus::callMethod(connection, logind::kService, logind::kPath, logind::kManager, "ListSessions");
        if (!reply) return std::nullopt;
        sd_bus_message* message = reply.message.get();
        if (sd_bus_message_enter_container(message, 'a', "(susso)") < 0) return std::nullopt;
        std::vector<std::string> ours;
        const char *id, *user, *seat, *path;
        std::uint32_t uid;
        while (sd_bus_message_read(message, "(susso)", &id, &uid, &user, &seat, &path) > 0) {
            if (uid == ::getuid()) ours.emplace_back(path);
        }
        for (const auto& session : ours) {
            if (dbus::readBoolProperty(connection, logind::kService, session.c_str(), logind::kSession, "Remote")
                    .value_or(false)) {
                return true;
            }
        }
        return false;
    });
}

}  // namespace platform::host
