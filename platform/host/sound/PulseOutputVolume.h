#pragma once

#include <memory>
#include <optional>

#include "platform/system/OutputVolume.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_operation;

namespace platform::host {

// The volume and mute state of the sound server's default output (PulseAudio,
// or PipeWire serving its protocol). Every request waits a bounded time for
// the server, so a server that stops answering never holds the caller.
class PulseOutputVolume : public system::OutputVolume {
public:
    // Null when no sound server answers for this user.
    static std::unique_ptr<PulseOutputVolume> make();
    ~PulseOutputVolume() override;
    PulseOutputVolume(const PulseOutputVolume&) = delete;
    PulseOutputVolume& operator=(const PulseOutputVolume&) = delete;

    std::optional<bool> isMuted() const override;
    std::optional<float> volume() const override;
    bool setMuted(bool muted) override;
    bool setVolume(float volume) override;

private:
    struct SinkState;
    PulseOutputVolume(pa_threaded_mainloop* loop, pa_context* context) : loop_(loop), context_(context) {}

    std::optional<SinkState> readDefaultSink() const;
    // Whether the server answers on the connection, made anew when the last one ended.
    bool reachServer() const;
    // Waits for the operation to finish, cancelling it past the time-out; the
    // main loop's lock is held on entry and on return.
    bool finish(pa_operation* operation) const;

    // Replaced when the server went away and one answers again.
    mutable pa_threaded_mainloop* loop_;
    mutable pa_context* context_;
};

}  // namespace platform::host
