/*
 * Finds this process's logind session once on the system bus and reads its LockedHint and Active.
 * It then follows that session's PropertiesChanged signal, posting work to the main loop. That
 * work turns real changes into screen-locked or unlocked notifications on the distributed centre
 * and into active or resigned notifications on the workspace centre. Signal tasks reach the object
 * only through a weak pointer to self_, so a destroyed session is skipped. Remote-user questions
 * go to RemoteSessions, which a Remote change asks again.
 */
#include "platform/host/logind/LogindSession.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/PropertyReads.h"
#include "platform/host/logind/Logind.h"
#include "platform/ui/Workspace.h"

namespace platform::host {

namespace {

// The session of this process, else the one the login put in our environment.
std::optional<std::string> ownSessionPath(sd_bus* connection) {
    // Asks by process first; on failure it falls back to XDG_SESSION_ID, and an unset or empty
    // variable means no session.
    auto reply = dbus::callMethod(connection, logind::kService, logind::kPath, logind::kManager, "GetSessionByPID",
                                  "u", static_cast<std::uint32_t>(::getpid()));
    if (!reply) {
        const char* id = std::getenv("XDG_SESSION_ID");
        if (!id || !*id) return std::nullopt;
        reply = dbus::callMethod(connection, logind::kService, logind::kPath, logind::kManager, "GetSession", "s", id);
    }
    const char* path = nullptr;
    // Either call answers with an object path; a failed call or an unreadable reply gives nullopt.
    if (!reply || sd_bus_message_read(reply.message.get(), "o", &path) < 0 || !path) return std::nullopt;
    return std::string(path);
}

}  // namespace

LogindSession::LogindSession(dbus::BusConnections& bus, NotificationCenter& distributed,
                             NotificationCenter& workspace, std::string path, bool locked, bool active)
    : bus_(bus),
      remote_(bus),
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
    // A nullopt from the lambda, as when no session path is found, leaves found empty and make
    // returns null.
    const auto found = bus.call<Found>(dbus::BusKind::System, [](sd_bus* connection) -> std::optional<Found> {
        auto path = ownSessionPath(connection);
        if (!path) return std::nullopt;
        const auto read = [&](const char* property) {
            return dbus::readBoolProperty(connection, logind::kService, path->c_str(), logind::kSession, property);
        };
        const auto locked = read("LockedHint");
        // A session that cannot say is taken to be the one in front.
        const auto active = read("Active");
        // An unreadable LockedHint counts as unlocked, and an unreadable Active counts as active.
        return Found{std::move(*path), locked.value_or(false), active.value_or(true)};
    });
    if (!found) return nullptr;
    // The constructor is private, so make uses new directly.
    std::unique_ptr<LogindSession> session(
        new LogindSession(bus, distributed, workspace, found->path, found->locked, found->active));
    RunLoop& loop = bus.mainLoop();
    // Only a weak pointer to self_ is captured; self_ dies with the session, so later signals do
    // nothing.
    std::weak_ptr<LogindSession*> self = session->self_;
    bus.subscribe(dbus::BusKind::System, logind::kService, found->path, "org.freedesktop.DBus.Properties",
                  "PropertiesChanged", [&loop, self](sd_bus_message* signal) {
                      const auto changed = [signal](const char* property) {
                          // Each lookup starts from the beginning of the message, since reading
                          // one property consumes the body.
                          sd_bus_message_rewind(signal, 1);
                          return dbus::changedBoolProperty(signal, logind::kSession, property);
                      };
                      const auto locked = changed("LockedHint");
                      const auto active = changed("Active");
                      const auto remote = changed("Remote");
                      // A signal that changes none of the three properties posts nothing.
                      if (!locked && !active && !remote) return;
                      // The task checks self again when it runs, since the session may have gone
                      // since the signal.
                      loop.post([self, locked, active, remote] {
                          auto session = self.lock();
                          if (!session) return;
                          if (locked) (*session)->lockedChanged(*locked);
                          if (active) (*session)->activeChanged(*active);
                          // A Remote change only starts a fresh listing; its value is not used
                          // here.
                          if (remote) (*session)->remote_.askAgain();
                      });
                  });
    return session;
}

LogindSession::~LogindSession() = default;

std::optional<Value::Dictionary> LogindSession::currentSessionRecord() const {
    Value::Dictionary record{{"SessionObjectPath", Value(path_)}};
    // The locked key is present only while locked, so its absence means unlocked.
    if (locked_) record[std::string(system::kSessionScreenIsLockedKey)] = Value(true);
    return record;
}

void LogindSession::lockedChanged(bool locked) {
    // A signal repeating the current value posts nothing.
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
    // False only when the system bus is not connected; the Lock answer is not awaited, so true
    // means asked, not done.
    if (!bus_.connected(dbus::BusKind::System)) return false;
    bus_.send(dbus::BusKind::System, {logind::kService, path_, logind::kSession, "Lock", {}});
    return true;
}

// While the first answer is awaited this reads as no remote user; remoteUserAwaited tells the two
// cases apart.
std::optional<bool> LogindSession::remoteUserConnected() const { return remote_.known().value_or(false); }

bool LogindSession::remoteUserAwaited() const { return !remote_.known(); }

}  // namespace platform::host
