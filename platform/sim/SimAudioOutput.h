#pragma once

#include <optional>
#include <string>

#include "platform/sim/CallRecord.h"
#include "platform/system/AudioOutput.h"

namespace platform::sim {

// The alert-sound device as set by a test; none by default.
class SimAudioOutput : public system::AudioOutput {
public:
    std::optional<std::string> systemOutputDeviceUID() const override {
        record_.note("systemOutputDeviceUID");
        return uid_;
    }

    void setSystemOutputDeviceUID(std::optional<std::string> uid) { uid_ = std::move(uid); }

    const CallRecord& record() const { return record_; }

private:
    std::optional<std::string> uid_;
    CallRecord record_;
};

}  // namespace platform::sim
