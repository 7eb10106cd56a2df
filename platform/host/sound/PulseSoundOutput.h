#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/sound/DesktopSoundTheme.h"
#include "platform/host/sound/SoundDecoding.h"

namespace platform {
class Log;
class RunLoop;
}
namespace platform::ui {
class Sound;
}

namespace platform::host {

// Plays sounds through the sound server's simple playback API (PulseAudio,
// or PipeWire serving it) on a worker thread of its own, one after another,
// so that the main thread never waits for a sound.
class PulseSoundOutput {
public:
    // Null when no sound server can be found for this user. The desktop's
    // sound theme is followed on the X display (nullptr: none).
    static std::unique_ptr<PulseSoundOutput> make(Log& log, RunLoop& loop, const char* display);
    PulseSoundOutput(Log& log, RunLoop& loop, const char* display);
    ~PulseSoundOutput();
    PulseSoundOutput(const PulseSoundOutput&) = delete;
    PulseSoundOutput& operator=(const PulseSoundOutput&) = delete;

    // Queues the sound; false when there is nothing to play (a named sound
    // the desktop's sound theme lacks, or no bytes).
    bool play(const ui::Sound& sound);
    // Queues the system's alert sound: the desktop's sound theme's "bell" (or
    // its "message" sound), else the bundled kDefaultSound of the resources
    // folder; false when none can be read or the theme switches it off.
    bool playDefault(const std::filesystem::path& resourcesFolder);

    // The file of a named sound in the sound theme (SoundTheme.h), when it
    // has one and does not switch it off.
    static std::optional<std::filesystem::path> themeSound(const std::string& name, const SoundThemeSearch& search);
    static constexpr const char* kDefaultSound = "Sounds/Ping.wav";

private:
    struct Job {
        std::string bytes;
        std::optional<std::string> device;
    };
    bool queue(std::string bytes, std::optional<std::string> device);
    void work();

    Log& log_;
    DesktopSoundTheme soundTheme_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform::host
