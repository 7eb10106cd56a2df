/*
 * Helpers shared by the PulseAudio classes: a presence check, connection setup and teardown around
 * a threaded main loop, a scoped lock on that loop, and a polling wait bounded by half a second.
 * Waits run with the loop's lock held and drop it only while sleeping, so the loop thread can
 * deliver callbacks meanwhile.
 */
#include "platform/host/sound/SoundServer.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

namespace platform::host {

namespace {

constexpr auto kTimeout = std::chrono::milliseconds(500);
constexpr auto kSoundServerPollInterval = std::chrono::milliseconds(2);

}  // namespace

bool soundServerPresent() {
    const char* server = std::getenv("PULSE_SERVER");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // Present means PULSE_SERVER is set or the native socket exists under the runtime folder; the
    // error_code keeps exists from throwing.
    return (server && *server) ||
           (runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "pulse/native", error));
}

bool waitWithLoopLocked(pa_threaded_mainloop* loop, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Sleeping unlocked lets the loop thread run the callbacks that change what done reads;
        // the lock is back before done is checked.
        pa_threaded_mainloop_unlock(loop);
        std::this_thread::sleep_for(kSoundServerPollInterval);
        pa_threaded_mainloop_lock(loop);
    }
    return true;
}

std::optional<SoundServerConnection> connectToSoundServer() {
    if (!soundServerPresent()) return std::nullopt;
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    if (!loop) return std::nullopt;
    pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Korvane");
    if (!context || pa_threaded_mainloop_start(loop) < 0) {
        if (context) pa_context_unref(context);
        pa_threaded_mainloop_free(loop);
        return std::nullopt;
    }
    bool ready = false;
    {
        SoundServerLock lock(loop);
        // NOAUTOSPAWN keeps a missing server from being started; the wait ends on READY or any
        // failed state, and only READY counts.
        ready = pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
                waitWithLoopLocked(loop,
                                   [context] {
                                       const auto state = pa_context_get_state(context);
                                       return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
                                   }) &&
                pa_context_get_state(context) == PA_CONTEXT_READY;
    }
    const SoundServerConnection connection{loop, context};
    if (!ready) {
        // A failed attempt is torn down by the same path as a normal disconnect.
        disconnectFromSoundServer(connection);
        return std::nullopt;
    }
    return connection;
}

void disconnectFromSoundServer(const SoundServerConnection& connection) {
    if (!connection.loop) return;
    if (connection.context) {
        SoundServerLock lock(connection.loop);
        pa_context_set_subscribe_callback(connection.context, nullptr, nullptr);
        pa_context_disconnect(connection.context);
        pa_context_unref(connection.context);
    }
    // The lock scope has ended first, since stopping the loop waits for its thread.
    pa_threaded_mainloop_stop(connection.loop);
    pa_threaded_mainloop_free(connection.loop);
}

SoundServerLock::SoundServerLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }

SoundServerLock::~SoundServerLock() { pa_threaded_mainloop_unlock(loop_); }

}  // namespace platform::host
