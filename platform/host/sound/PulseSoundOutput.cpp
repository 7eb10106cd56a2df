/*
 * Queues sound bytes for one worker thread that decodes each and plays it through a new simple-API
 * stream, draining it before the next. Named sounds and the default alert are resolved against the
 * desktop sound theme and read into memory on the calling thread before queuing. The mutex guards
 * the job deque and the stop flag; the condition variable wakes the worker for either.
 */
#include "platform/host/sound/PulseSoundOutput.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstdlib>
#include <cstring>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/host/sound/SoundServer.h"
#include "platform/host/sound/SoundTheme.h"
#include "platform/ui/Sound.h"
#include "platform/ui/SoundPlayer.h"

namespace platform::host {

std::unique_ptr<PulseSoundOutput> PulseSoundOutput::make(Log& log, RunLoop& loop, const char* display) {
    if (!soundServerPresent()) return nullptr;
    return std::make_unique<PulseSoundOutput>(log, loop, display);
}

// thread_ is the last member, so the worker starts only after the theme, mutex, condition variable
// and queue are built.
PulseSoundOutput::PulseSoundOutput(Log& log, RunLoop& loop, const char* display)
    : log_(log), soundTheme_(display, loop), thread_([this] { work(); }) {}

PulseSoundOutput::~PulseSoundOutput() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Queued jobs are dropped, not played; a sound already being written still drains before
        // join returns.
        jobs_.clear();
    }
    wake_.notify_one();
    thread_.join();
}

std::optional<std::filesystem::path> PulseSoundOutput::themeSound(const std::string& name,
                                                                 const SoundThemeSearch& search) {
    const auto sound = findThemeSound(name, search);
    // A theme entry marked disabled counts as no sound, so play returns false for it.
    if (!sound || sound->disabled) return std::nullopt;
    return sound->file;
}

bool PulseSoundOutput::play(const ui::Sound& sound) {
    if (sound.source() == ui::Sound::Source::Named) {
        const auto path = themeSound(sound.name(), soundTheme_.search(files::processEnvironment()));
        // No theme file or a failed read leaves bytes empty and play returns false without
        // queuing.
        auto bytes = path ? files::readFile(*path, ui::SoundPlayer::kMaxSoundBytes) : std::nullopt;
        return bytes && queue(std::move(*bytes), sound.playbackDeviceIdentifier());
    }
    return queue(sound.bytes(), sound.playbackDeviceIdentifier());
}

bool PulseSoundOutput::playDefault(const std::filesystem::path& resourcesFolder) {
    // The desktop's alert ("bell", else its "message" sound); an event its
    // theme switches off stays silent.
    const SoundThemeSearch search = soundTheme_.search(files::processEnvironment());
    std::optional<ThemeSound> alert = findThemeSound("bell", search);
    if (!alert) alert = findThemeSound("message", search);
    if (alert && alert->disabled) return false;
    // When the theme has neither event, the bundled file under resourcesFolder is used.
    const std::filesystem::path file = alert ? alert->file : resourcesFolder / kDefaultSound;
    auto bytes = files::readFile(file, ui::SoundPlayer::kMaxSoundBytes);
    if (!bytes) {
        log_.writeOnce("sound.default", "The system's alert sound cannot be found, alerts are silent");
        return false;
    }
    // nullopt passes a null device, so the server picks its default output.
    return queue(std::move(*bytes), std::nullopt);
}

bool PulseSoundOutput::queue(std::string bytes, std::optional<std::string> device) {
    // Empty bytes are refused here so the worker never receives a job with nothing to decode.
    if (bytes.empty()) return false;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{std::move(bytes), std::move(device)});
    }
    wake_.notify_one();
    return true;
}

void PulseSoundOutput::work() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping wins over pending jobs, so none start once destruction has begun.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Decoding and playing run outside the lock, so queue never waits on a sound.
        const auto decoded = decodeSound(job.bytes);
        if (!decoded) {
            log_.writeOnce("sound.decode", "A sound file could not be decoded");
            continue;
        }
        // Decoded samples are always 16-bit interleaved, so only rate and channel count come from
        // the file.
        pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(decoded->rate),
                            static_cast<std::uint8_t>(decoded->channels)};
        int error = 0;
        pa_simple* stream = pa_simple_new(nullptr, "Korvane", PA_STREAM_PLAYBACK,
                                          job.device ? job.device->c_str() : nullptr, "alert", &sampleFormat, nullptr,
                                          nullptr, &error);
        if (!stream) {
            log_.writeOnce("sound.server", std::string("The sound server did not take a sound: ") + pa_strerror(error));
            continue;
        }
        // Drain blocks until the server has played everything, which keeps sounds one after
        // another.
        if (pa_simple_write(stream, decoded->samples.data(), decoded->samples.size() * sizeof(std::int16_t), &error) < 0 ||
            pa_simple_drain(stream, &error) < 0) {
            log_.writeOnce("sound.play", std::string("A sound stopped playing: ") + pa_strerror(error));
        }
        pa_simple_free(stream);
    }
}

}  // namespace platform::host
