#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Sound.h"

namespace platform {
class Log;
}

namespace platform::ui {

// Makes and plays sounds: system sounds by name, the WAV files bundled with
// the application (its resources folder's "Sounds"), and files anywhere.
// Every playback is recorded; the host's output plays it.
class SoundPlayer {
public:
    // Sound files larger than this are refused.
    static constexpr std::size_t kMaxSoundBytes = 64u * 1024u * 1024u;

    SoundPlayer(std::filesystem::path resourcesFolder, Log& log);
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // A system sound; nullptr for an empty name.
    Ref<Sound> soundNamed(std::string_view name);
    // The bundled resource "Sounds/<name>.<type>"; nullptr when it cannot be read.
    Ref<Sound> bundledSound(std::string_view name, std::string_view type = "wav");
    // The file's contents; nullptr when it cannot be read or is too large.
    Ref<Sound> soundWithContentsOfFile(const std::filesystem::path& path);

    struct Playback {
        Sound::Source source;
        std::string name;
        std::optional<std::string> device;
        bool operator==(const Playback&) const = default;
    };
    // Every sound played, in order.
    const std::vector<Playback>& playbacks() const { return playbacks_; }

    // What makes the sound heard (the host's); without one playing only records.
    using Output = std::function<bool(const Sound&)>;
    void setOutput(Output output) { output_ = std::move(output); }

private:
    friend class Sound;
    bool play(const Sound& sound);

    std::filesystem::path resources_;
    Log& log_;
    std::vector<Playback> playbacks_;
    Output output_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace platform::ui
