#include "platform/host/logind/LogindSession.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/AnswerGathering.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/LastAnswer.h"
#include "platform/host/dbus/PropertyReads.h"
#include "platform/host/logind/Logind.h"
#include "platform/ui/Workspace.h"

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

// Whether another session of this user is remote: this user's sessions,
// then each one's Remote property.
void askWhetherRemote(dbus::BusConnections& bus, const dbus::LastAnswer<bool>::Answer& answer) {
    bus.send<std::optional<std::vector<std::string>>>(
        dbus::BusKind::System, {logind::kService, logind::kPath, logind::kManager, "ListSessions", {}},
        [](const dbus::Reply& reply) -> std::optional<std::vector<std::string>> {
            if (!reply) return std::nullopt;
            sd_bus_message* message = reply.message.get();
            if (sd_bus_message_enter_container(message, 'a', "(susso)") < 0) return std::nullopt;
            std::vector<std::string> ours;
            const char *id, *user, *seat, *path;
            std::uint32_t uid;
            while (sd_bus_message_read(message, "(susso)", &id, &uid, &user, &seat, &path) > 0) {
                if (uid == ::getuid()) ours.emplace_back(path);
            }
            return ours;
        },
        [&bus, answer](auto ours) {
            if (!ours) {
                answer(std::nullopt);
                return;
            }
            auto found = std::make_shared<bool>(false);
            dbus::AnswerGathering answers([answer, found](bool) { answer(*found); });
            for (const auto& session : *ours) {
                bus.send<bool>(
                    dbus::BusKind::System,
                    dbus::propertyGet(logind::kService, session, logind::kSession, "Remote"),
                    [](const dbus::Reply& reply) { return dbus::getReplyBool(reply.message.get()).value_or(false); },
                    [found, report = answers.expect()](bool remote) {
                        *found = *found || remote;
                        report(true);
                    });
            }
            answers.finish();
        });
}

}  // namespace

LogindSession::LogindSession(dbus::BusConnections& bus, NotificationCenter& distributed,
                             NotificationCenter& workspace, std::string path, bool locked, bool active)
    : bus_(bus),
      remote_([&bus](auto answer) { askWhetherRemote(bus, std::move(answer)); }),
      distributed_(distributed),
      workspace_(workspace),
      path_(std::move(path)),
      locked_(locked),
      active_(active) {}

std::unique_ptr<LogindSession> LogindSession::make(dbus::BusConnections& bus, NotificationCenter& distributed,
                                                   NotificationCenter& workspace) {
    struct Found {
        std::string path;
        bool locked;
        bool active;
    };
    const auto found = bus.call<Found>(dbus::BusKind::System, [](sd_bus* connection) -> std::optional<Found> {
        auto path = ownSessionPath(connection);
        if (!path) return std::nullopt;
        const auto read = [&](const char* property) {
            return dbus::readBoolProperty(connection, logind::kService, path->c_str(), logind::kSession, property);
        };
        const auto locked = read("LockedHint");
        // A session that cannot say is taken to be the one in front.
        const auto active = read("Active");
        return Found{std::move(*path), locked.value_or(false), active.value_or(true)};
    });
    if (!found) return nullptr;
    std::unique_ptr<LogindSession> session(
        new LogindSession(bus, distributed, workspace, found->path, found->locked, found->active));
    RunLoop& loop = bus.mainLoop();
    std::weak_ptr<LogindSession*> self = session->self_;
    bus.subscribe(dbus::BusKind::System, logind::kService, found->path, "org.freedesktop.DBus.Properties",
                  "PropertiesChanged", [&loop, self](sd_bus_message* signal) {
                      const auto changed = [signal](const char* property) {
                          sd_bus_message_rewind(signal, 1);
                          return dbus::changedBoolProperty(signal, logind::kSession, property);
                      };
                      const auto locked = changed("LockedHint");
                      const auto active = changed("Active");
                      if (!locked && !active) return;
                      loop.post([self, locked, active] {
                          auto session = self.lock();
                          if (!session) return;
                          if (locked) (*session)->lockedChanged(*locked);
                          if (active) (*session)->activeChanged(*active);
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

// Another user's session took the seat (fast user switching), or ours took it back.
void LogindSession::activeChanged(bool active) {
    if (active == active_) return;
    active_ = active;
    workspace_.post(std::string(active ? ui::Workspace::sessionDidBecomeActiveNotification
                                       : ui::Workspace::sessionDidResignActiveNotification));
}

bool LogindSession::lockScreen() {
    if (!bus_.connected(dbus::BusKind::System)) return false;
    bus_.send(dbus::BusKind::System, {logind::kService, path_, logind::kSession, "Lock", {}});
    return true;
}

std::optional<bool> LogindSession::remoteUserConnected() const {
    return remote_.read();
}

}  // namespace platform::host
