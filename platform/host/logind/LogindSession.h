#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/host/dbus/BusConnections.h"
#include "platform/host/logind/RemoteSessions.h"
#include "platform/system/LoginSession.h"

namespace platform {
class NotificationCenter;
}

namespace platform::host {

// Our own logind session (found by process, since the properties of
// session/auto send no changes): its LockedHint, kept up to date by its
// property-change signal and told on the distributed centre; whether it is
// the active session of its seat, followed the same way and told on the
// workspace centre (another user's session taking the seat, and ours taking
// it back); its Lock(), and whether another session of this user is remote.
class LogindSession : public system::LoginSession {
public:
    // Null when logind knows no session of this process.
    static std::unique_ptr<LogindSession> make(dbus::BusConnections& bus, NotificationCenter& distributed,
                                               NotificationCenter& workspace);
    ~LogindSession() override;

    std::optional<Value::Dictionary> currentSessionRecord() const override;
    bool lockScreen() override;
    // The session's owner may always lock it.
    bool canLockScreen(bool) override { return true; }
    std::optional<bool> remoteUserConnected() const override;
    bool remoteUserAwaited() const override;

    const std::string& objectPath() const { return path_; }

private:
    LogindSession(dbus::BusConnections& bus, NotificationCenter& distributed, NotificationCenter& workspace,
                  std::string path, bool locked, bool active);
    void lockedChanged(bool locked);
    void activeChanged(bool active);

    dbus::BusConnections& bus_;
    RemoteSessions remote_;
    NotificationCenter& distributed_;
    NotificationCenter& workspace_;
    std::string path_;
    bool locked_;
    bool active_;
    std::shared_ptr<LogindSession*> self_ = std::make_shared<LogindSession*>(this);
};

}  // namespace platform::host
