#pragma once

#include <optional>
#include <string>

#include "platform/sim/CallRecord.h"
#include "platform/system/OutputVolume.h"

namespace platform::sim {

// The output's volume and mute state as set by a test (half volume, not
// muted, by default); every change is recorded in order ("mute 1", "volume 0.05").
class SimOutputVolume : public system::OutputVolume {
public:
    std::optional<bool> isMuted() const override { return readable_ ? std::optional<bool>(muted_) : std::nullopt; }
    std::optional<float> volume() const override { return readable_ ? std::optional<float>(volume_) : std::nullopt; }
    bool setMuted(bool muted) override {
        record_.note(std::string("mute ") + (muted ? "1" : "0"));
        muted_ = muted;
        return true;
    }
    bool setVolume(float volume) override {
        record_.note("volume " + std::to_string(volume));
        volume_ = volume;
        return true;
    }

    // Sets the state without recording a change.
    void setState(bool muted, float volume) {
        muted_ = muted;
        volume_ = volume;
    }
    void setReadable(bool readable) { readable_ = readable; }
    bool muted() const { return muted_; }
    float level() const { return volume_; }
    const CallRecord& record() const { return record_; }

private:
    bool readable_ = true;
    bool muted_ = false;
    float volume_ = 0.5f;
    CallRecord record_;
};

}  // namespace platform::sim
