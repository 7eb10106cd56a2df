#pragma once

#include <optional>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform::system {

// The key of the session record that is present while the screen is locked.
inline constexpr std::string_view kSessionScreenIsLockedKey = "CGSSessionScreenIsLocked";

// The graphical login session the application runs in.
class LoginSession {
public:
    virtual ~LoginSession() = default;

    // The session's current facts as a dictionary value; nullopt when no
    // session record is available.
    virtual std::optional<Value::Dictionary> currentSessionRecord() const = 0;
};

}  // namespace platform::system
