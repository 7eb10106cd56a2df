/*
 * Reads and sets the default sink's mute state and volume over a threaded-main-loop connection to
 * the sound server. Each call first goes through reachServer, which swaps a dead connection for a
 * new one, then issues one request under the loop's lock and lets finish wait for it within the
 * time-out. Answers land in callbacks that fill a value on the caller's stack, read only after
 * finish returns.
 */
#include "platform/host/sound/PulseOutputVolume.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

#include "platform/host/sound/SoundServer.h"

namespace platform::host {

namespace {

// The server's alias for whichever sink is default at the moment, so no sink name is stored.
constexpr const char* kDefaultSink = "@DEFAULT_SINK@";

}  // namespace

struct PulseOutputVolume::SinkState {
    bool muted = false;
    pa_cvolume volume{};
};

std::unique_ptr<PulseOutputVolume> PulseOutputVolume::make() {
    const auto connection = connectToSoundServer();
    if (!connection) return nullptr;
    return std::unique_ptr<PulseOutputVolume>(new PulseOutputVolume(connection->loop, connection->context));
}

PulseOutputVolume::~PulseOutputVolume() { disconnectFromSoundServer({loop_, context_}); }

bool PulseOutputVolume::reachServer() const {
    {
        SoundServerLock lock(loop_);
        // The lock scope ends here because disconnectFromSoundServer below takes this loop's lock
        // itself.
        if (pa_context_get_state(context_) == PA_CONTEXT_READY) return true;
    }
    // The server went (a restart, a crash), and its connection with it: the one there now is connected to.
    const auto connection = connectToSoundServer();
    if (!connection) return false;
    // The old connection is freed only once a new one answers; when none does, the old pointers
    // stay and the next call tries again.
    disconnectFromSoundServer({loop_, context_});
    loop_ = connection->loop;
    context_ = connection->context;
    return true;
}

bool PulseOutputVolume::finish(pa_operation* operation) const {
    if (!operation) return false;
    // Cancelling keeps the callback from running after return, when its userdata on the caller's
    // stack is gone.
    if (!waitWithLoopLocked(loop_, [operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; })) {
        pa_operation_cancel(operation);
    }
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return done;
}

std::optional<PulseOutputVolume::SinkState> PulseOutputVolume::readDefaultSink() const {
    struct Answer {
        std::optional<SinkState> sink;
    } answer;
    if (!reachServer()) return std::nullopt;
    SoundServerLock lock(loop_);
    pa_operation* operation = pa_context_get_sink_info_by_name(
        context_, kDefaultSink,
        [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
            auto& result = *static_cast<Answer*>(userdata);
            // Only the first record is kept; the closing call with eol set carries no info.
            if (eol == 0 && info && !result.sink) result.sink = SinkState{info->mute != 0, info->volume};
        },
        &answer);
    if (!finish(operation)) return std::nullopt;
    return answer.sink;
}

std::optional<bool> PulseOutputVolume::isMuted() const {
    const auto sink = readDefaultSink();
    if (!sink) return std::nullopt;
    return sink->muted;
}

std::optional<float> PulseOutputVolume::volume() const {
    const auto sink = readDefaultSink();
    if (!sink || !pa_cvolume_valid(&sink->volume)) return std::nullopt;
    // pa_cvolume_avg averages the channels and PA_VOLUME_NORM maps to 1.0, e.g. 32768 gives 0.5;
    // boosts above norm clamp to 1.
    return std::clamp(static_cast<float>(pa_cvolume_avg(&sink->volume)) / static_cast<float>(PA_VOLUME_NORM), 0.0f,
                      1.0f);
}

namespace {

// The flag stays false when the callback never runs, as after a time-out.
void noteSuccess(pa_context*, int success, void* userdata) { *static_cast<bool*>(userdata) = success != 0; }

}  // namespace

bool PulseOutputVolume::setMuted(bool muted) {
    bool succeeded = false;
    if (!reachServer()) return false;
    SoundServerLock lock(loop_);
    return finish(pa_context_set_sink_mute_by_name(context_, kDefaultSink, muted ? 1 : 0, noteSuccess, &succeeded)) &&
           succeeded;
}

bool PulseOutputVolume::setVolume(float volume) {
    const auto sink = readDefaultSink();
    if (!sink || !pa_cvolume_valid(&sink->volume)) return false;
    pa_cvolume wanted = sink->volume;
    // Example: 0.25 gives 16384; every channel gets that level, so any balance between channels is
    // flattened.
    const auto level = static_cast<pa_volume_t>(std::clamp(volume, 0.0f, 1.0f) * static_cast<float>(PA_VOLUME_NORM));
    pa_cvolume_set(&wanted, wanted.channels, level);
    bool succeeded = false;
    SoundServerLock lock(loop_);
    return finish(pa_context_set_sink_volume_by_name(context_, kDefaultSink, &wanted, noteSuccess, &succeeded)) &&
           succeeded;
}

}  // namespace platform::host
