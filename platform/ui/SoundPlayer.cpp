/*
 * Builds sounds from a system name, a bundled resource or any file, then records and forwards each
 * playback. Every sound made here points back at this player. Its play calls the private play,
 * which logs the playback, keeps only the latest thousand entries and hands the sound to the
 * host's output when one is set.
 */
#include "platform/ui/SoundPlayer.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace platform::ui {

SoundPlayer::SoundPlayer(std::filesystem::path resourcesFolder, Log& log)
    : resources_(std::move(resourcesFolder)), log_(log) {}

Ref<Sound> SoundPlayer::soundNamed(std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    return std::make_shared<Sound>(*this, Sound::Source::Named, std::string(name), std::filesystem::path(),
                                   std::string());
}

Ref<Sound> SoundPlayer::bundledSound(std::string_view name, std::string_view type) {
    // An empty name, any name containing a slash, and ".." are refused before a path is built.
    if (name.empty() || name.find('/') != std::string_view::npos || name == "..") {
        return nullptr;
    }
    // Name "click" with type "wav" gives <resources>/Sounds/click.wav; an empty type leaves the
    // name without a dot.
    std::string file(name);
    if (!type.empty()) {
        file += "." + std::string(type);
    }
    return soundWithContentsOfFile(resources_ / "Sounds" / file);
}

Ref<Sound> SoundPlayer::soundWithContentsOfFile(const std::filesystem::path& path) {
    auto bytes = files::readFile(path, kMaxSoundBytes);
    // A failed read or an empty file gives nullptr.
    if (!bytes || bytes->empty()) {
        return nullptr;
    }
    return std::make_shared<Sound>(*this, Sound::Source::File, path.filename().string(), path, std::move(*bytes));
}

bool SoundPlayer::play(const Sound& sound) {
    // The playback is recorded before the output runs, so it stays recorded even when the output
    // fails.
    playbacks_.push_back(Playback{sound.source(), sound.name(), sound.playbackDeviceIdentifier()});
    // Once the list passes 1000 entries the oldest is dropped, so it never holds more than 1000.
    if (playbacks_.size() > 1000) {
        playbacks_.erase(playbacks_.begin());
    }
    // With no output set, playing only records and counts as started.
    if (!output_) {
        return true;
    }
    const bool started = output_(sound);
    if (!started) {
        // The failure is reported through writeOnce, and false still reaches the caller.
        log_.writeOnce("sound output failed", "A sound could not be played on this machine");
    }
    return started;
}

}  // namespace platform::ui
