/*
 * Simulates the login session from values a test sets: a session record dictionary, the
 * remote-user state, the lock permission and a settings page. lockScreen and setScreenLocked keep
 * the lock in the record under kSessionScreenIsLockedKey, so a locked screen reads back through
 * currentSessionRecord. Calls to the record, lock and permission methods are noted in a
 * CallRecord; remoteUserConnected, remoteUserAwaited and the settings page are not noted.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/sim/CallRecord.h"
#include "platform/system/LoginSession.h"

namespace platform::sim {

// The login session's record as set by a test; none by default.
class SimLoginSession : public system::LoginSession {
public:
    std::optional<Value::Dictionary> currentSessionRecord() const override {
        record_.note("currentSessionRecord");
        return sessionRecord_;
    }

    // Locking by request locks at once unless told to refuse.
    bool lockScreen() override {
        record_.note("lockScreen");
        // A refused lock leaves the record untouched.
        if (!lockAccepted_) return false;
        setScreenLocked(true);
        return true;
    }
    std::optional<bool> remoteUserConnected() const override { return remoteUser_; }
    bool remoteUserAwaited() const override { return remoteUserAwaited_; }
    bool canLockScreen(bool prompt) override {
        record_.note(prompt ? "canLockScreen prompt" : "canLockScreen");
        // The prompt flag only changes the name that is noted; the answer is canLock_ either way.
        return canLock_;
    }
    std::optional<std::string> lockPermissionSettingsPage() const override { return settingsPage_; }

    void setCanLock(bool canLock) { canLock_ = canLock; }
    void setLockPermissionSettingsPage(std::optional<std::string> page) { settingsPage_ = std::move(page); }

    void setLockAccepted(bool accepted) { lockAccepted_ = accepted; }
    void setRemoteUserConnected(std::optional<bool> connected) { remoteUser_ = connected; }
    void setRemoteUserAwaited(bool awaited) { remoteUserAwaited_ = awaited; }
    void setSessionRecord(std::optional<Value::Dictionary> sessionRecord) { sessionRecord_ = std::move(sessionRecord); }
    // Locking adds the locked key to the record (creating the record when
    // needed); unlocking removes the key.
    void setScreenLocked(bool locked) {
        const std::string key(system::kSessionScreenIsLockedKey);
        if (locked) {
            if (!sessionRecord_) {
                // A lock with no record creates an empty dictionary, which then holds only the
                // locked key.
                sessionRecord_.emplace();
            }
            (*sessionRecord_)[key] = Value(true);
        } else if (sessionRecord_) {
            // Unlocking with no record leaves it as nullopt rather than creating one.
            sessionRecord_->erase(key);
        }
    }

    const CallRecord& record() const { return record_; }

private:
    std::optional<Value::Dictionary> sessionRecord_;
    std::optional<bool> remoteUser_;
    bool remoteUserAwaited_ = false;
    // Both start as true, so locking works until a test refuses it.
    bool lockAccepted_ = true;
    bool canLock_ = true;
    std::optional<std::string> settingsPage_;
    CallRecord record_;
};

}  // namespace platform::sim
