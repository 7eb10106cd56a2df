#pragma once

#include <functional>
#include <optional>

struct pa_threaded_mainloop;
struct pa_context;

namespace platform::host {

// Whether a sound server can be reached for this user: PULSE_SERVER names
// one, or the user's runtime folder holds the server's socket.
bool soundServerPresent();

// A connection to the sound server, served by a threaded main loop of its own.
struct SoundServerConnection {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
};

// Starts the loop and connects; nullopt when no server is present or it is
// not ready within half a second, and then nothing is left running.
std::optional<SoundServerConnection> connectToSoundServer();
// Disconnects (dropping any subscription callback) and stops the loop.
void disconnectFromSoundServer(const SoundServerConnection& connection);

// With the loop's lock held: waits, letting the loop run, until done() holds
// or half a second has passed; false on time-out.
bool waitWithLoopLocked(pa_threaded_mainloop* loop, const std::function<bool()>& done);

// Holds the threaded main loop's lock for a scope.
class SoundServerLock {
public:
    explicit SoundServerLock(pa_threaded_mainloop* loop);
    ~SoundServerLock();
    SoundServerLock(const SoundServerLock&) = delete;
    SoundServerLock& operator=(const SoundServerLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

}  // namespace platform::host
