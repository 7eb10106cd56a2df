#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform::system {

// The key of the session record that is present while the screen is locked.
inline constexpr std::string_view kSessionScreenIsLockedKey = "CGSSessionScreenIsLocked";

// Posted by the system on the distributed centre when the screen locks and unlocks.
inline constexpr std::string_view kScreenIsLockedNotification = "com.apple.screenIsLocked";
inline constexpr std::string_view kScreenIsUnlockedNotification = "com.apple.screenIsUnlocked";

// The graphical login session the application runs in.
class LoginSession {
public:
    virtual ~LoginSession() = default;

    // The session's current facts as a dictionary value; nullopt when no
    // session record is available.
    virtual std::optional<Value::Dictionary> currentSessionRecord() const = 0;
    // Locks the screen now; false when the system did not take the request.
    virtual bool lockScreen() = 0;
    // Whether this process may lock the screen; with prompt set the desktop
    // may ask the user to allow it.
    virtual bool canLockScreen(bool prompt) = 0;
    // The desktop's settings page that grants locking, where it has one.
    virtual std::optional<std::string> lockPermissionSettingsPage() const { return std::nullopt; }
    // Whether another login session of this user is connected from
    // elsewhere; nullopt when the system keeps no such record here.
    virtual std::optional<bool> remoteUserConnected() const = 0;
    // Whether the system keeps that record but has not given it yet: until
    // it does, remoteUserConnected means nothing, and a decision that needs
    // it waits.
    virtual bool remoteUserAwaited() const { return false; }
};

}  // namespace platform::system
