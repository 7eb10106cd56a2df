#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"

namespace platform::ui {

class SoundPlayer;

// A sound ready to play: a named system sound, or the bytes of a sound file
// (read when the sound is made, not when it plays), on the default output
// device or on a chosen one.
class Sound : public Object {
public:
    enum class Source { Named, File };

    Sound(SoundPlayer& player, Source source, std::string name, std::filesystem::path path, std::string bytes);

    Source source() const { return source_; }
    // The system sound's name, or the file's name.
    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }
    const std::string& bytes() const { return bytes_; }

    // The unique identifier of the output device; none means the default device.
    const std::optional<std::string>& playbackDeviceIdentifier() const { return device_; }
    void setPlaybackDeviceIdentifier(std::optional<std::string> device) { device_ = std::move(device); }

    // Starts playing and returns at once; false when it could not start.
    bool play();

private:
    SoundPlayer* player_;
    std::weak_ptr<int> playerLifetime_;
    Source source_;
    std::string name_;
    std::filesystem::path path_;
    std::string bytes_;
    std::optional<std::string> device_;
};

}  // namespace platform::ui
