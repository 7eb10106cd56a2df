#include "platform/host/sound/PulseOutputVolume.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/host/sound/SoundServer.h"

namespace platform::host {

namespace {

constexpr auto kTimeout = std::chrono::milliseconds(500);
constexpr auto kPollInterval = std::chrono::milliseconds(2);
constexpr const char* kDefaultSink = "@DEFAULT_SINK@";

// Holds the threaded main loop's lock for a scope.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

void stop(pa_threaded_mainloop* loop, pa_context* context) {
    if (context) {
        pa_threaded_mainloop_lock(loop);
        pa_context_disconnect(context);
        pa_context_unref(context);
        pa_threaded_mainloop_unlock(loop);
    }
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
}

}  // namespace

struct PulseOutputVolume::SinkState {
    bool muted = false;
    pa_cvolume volume{};
};

std::unique_ptr<PulseOutputVolume> PulseOutputVolume::make() {
    if (!soundServerPresent()) return nullptr;
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    if (!loop) return nullptr;
    pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Korvane");
    if (!context || pa_threaded_mainloop_start(loop) < 0) {
        if (context) pa_context_unref(context);
        pa_threaded_mainloop_free(loop);
        return nullptr;
    }
    pa_context_state_t state = PA_CONTEXT_UNCONNECTED;
    {
        LoopLock lock(loop);
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
            const auto deadline = std::chrono::steady_clock::now() + kTimeout;
            for (state = pa_context_get_state(context);
                 PA_CONTEXT_IS_GOOD(state) && state != PA_CONTEXT_READY && std::chrono::steady_clock::now() < deadline;
                 state = pa_context_get_state(context)) {
                pa_threaded_mainloop_unlock(loop);
                std::this_thread::sleep_for(kPollInterval);
                pa_threaded_mainloop_lock(loop);
            }
        }
    }
    if (state != PA_CONTEXT_READY) {
        stop(loop, context);
        return nullptr;
    }
    return std::unique_ptr<PulseOutputVolume>(new PulseOutputVolume(loop, context));
}

PulseOutputVolume::~PulseOutputVolume() { stop(loop_, context_); }

bool PulseOutputVolume::finish(pa_operation* operation) const {
    if (!operation) return false;
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
        if (std::chrono::steady_clock::now() >= deadline) {
            pa_operation_cancel(operation);
            break;
        }
        pa_threaded_mainloop_unlock(loop_);
        std::this_thread::sleep_for(kPollInterval);
        pa_threaded_mainloop_lock(loop_);
    }
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return done;
}

std::optional<PulseOutputVolume::SinkState> PulseOutputVolume::readDefaultSink() const {
    struct Answer {
        std::optional<SinkState> sink;
    } answer;
    LoopLock lock(loop_);
    pa_operation* operation = pa_context_get_sink_info_by_name(
        context_, kDefaultSink,
        [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
            auto& result = *static_cast<Answer*>(userdata);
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
    return std::clamp(static_cast<float>(pa_cvolume_avg(&sink->volume)) / static_cast<float>(PA_VOLUME_NORM), 0.0f,
                      1.0f);
}

namespace {

void noteSuccess(pa_context*, int success, void* userdata) { *static_cast<bool*>(userdata) = success != 0; }

}  // namespace

bool PulseOutputVolume::setMuted(bool muted) {
    bool succeeded = false;
    LoopLock lock(loop_);
    return finish(pa_context_set_sink_mute_by_name(context_, kDefaultSink, muted ? 1 : 0, noteSuccess, &succeeded)) &&
           succeeded;
}

bool PulseOutputVolume::setVolume(float volume) {
    const auto sink = readDefaultSink();
    if (!sink || !pa_cvolume_valid(&sink->volume)) return false;
    pa_cvolume wanted = sink->volume;
    const auto level = static_cast<pa_volume_t>(std::clamp(volume, 0.0f, 1.0f) * static_cast<float>(PA_VOLUME_NORM));
    pa_cvolume_set(&wanted, wanted.channels, level);
    bool succeeded = false;
    LoopLock lock(loop_);
    return finish(pa_context_set_sink_volume_by_name(context_, kDefaultSink, &wanted, noteSuccess, &succeeded)) &&
           succeeded;
}

}  // namespace platform::host
