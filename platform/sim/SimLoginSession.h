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

    void setSessionRecord(std::optional<Value::Dictionary> sessionRecord) { sessionRecord_ = std::move(sessionRecord); }
    // Locking adds the locked key to the record (creating the record when
    // needed); unlocking removes the key.
    void setScreenLocked(bool locked) {
        const std::string key(system::kSessionScreenIsLockedKey);
        if (locked) {
            if (!sessionRecord_) {
                sessionRecord_.emplace();
            }
            (*sessionRecord_)[key] = Value(true);
        } else if (sessionRecord_) {
            sessionRecord_->erase(key);
        }
    }

    const CallRecord& record() const { return record_; }

private:
    std::optional<Value::Dictionary> sessionRecord_;
    CallRecord record_;
};

}  // namespace platform::sim
