#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/host/dbus/BusThread.h"
#include "platform/system/LoginSession.h"

namespace platform {
class NotificationCenter;
}

namespace platform::host {

// Our own logind session (found by process, since the properties of
// session/auto send no changes): its LockedHint, kept up to date by its
// property-change signal and told on the distributed centre, its Lock(),
// and whether another session of this user is remote.
class LogindSession : public system::LoginSession {
public:
    // Null when logind knows no session of this process.
    static std::unique_ptr<LogindSession> make(dbus::BusThread& bus, NotificationCenter& distributed);
    ~LogindSession() override;

    std::optional<Value::Dictionary> currentSessionRecord() const override;
    bool lockScreen() override;
    // The session's owner may always lock it.
    bool canLockScreen(bool) override { return true; }
    std::optional<bool> remoteUserConnected() const override;

    const std::string& objectPath() const { return path_; }

private:
    LogindSession(dbus::BusThread& bus, NotificationCenter& distributed, std::string path, bool locked)
        : bus_(bus), distributed_(distributed), path_(std::move(path)), locked_(locked) {}
    void lockedChanged(bool locked);

    // Whether another session of this user is remote: the last answer, and
    // whether a new one is on its way.
    struct Remote {
        std::optional<bool> known;
        bool asking = false;
    };
    void askWhetherRemote() const;

    dbus::BusThread& bus_;
    std::shared_ptr<Remote> remote_ = std::make_shared<Remote>();
    NotificationCenter& distributed_;
    std::string path_;
    bool locked_;
    std::shared_ptr<LogindSession*> self_ = std::make_shared<LogindSession*>(this);
};

}  // namespace platform::host
