#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/system/Displays.h"
#include "platform/system/InputActivity.h"
#include "platform/system/LoginSession.h"
#include "platform/system/ScreenSaver.h"

namespace platform::host {

// What the host answers for the desktop facilities a machine lacks: no
// display, no idle time, no screen lock, no screen saver. Asked to act, they
// do nothing and say so by their answer.

class NoDisplays final : public system::Displays {
public:
    std::optional<system::DisplayId> mainDisplay() const override { return std::nullopt; }
    std::vector<system::DisplayId> screens() const override { return {}; }
    bool isBuiltin(system::DisplayId) const override { return false; }
    bool isInMirrorSet(system::DisplayId) const override { return false; }
};

// The idle time cannot be read; the last input counts as just now.
class NoInputActivity final : public system::InputActivity {
public:
    std::optional<std::int64_t> idleNanoseconds() const override { return std::nullopt; }
    double secondsSinceLastInputEvent() const override { return 0.0; }
};

// No session record (so the screen counts as unlocked), and nothing that could lock it.
class NoLoginSession final : public system::LoginSession {
public:
    std::optional<Value::Dictionary> currentSessionRecord() const override { return std::nullopt; }
    bool lockScreen() override { return false; }
    bool canLockScreen(bool) override { return false; }
    std::optional<bool> remoteUserConnected() const override { return std::nullopt; }
};

class NoScreenSaver final : public system::ScreenSaver {
public:
    bool start() override { return false; }
};

}  // namespace platform::host
