#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::host {

// Sound samples ready for the sound server: 16-bit, interleaved.
struct DecodedSound {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

// Decodes a sound file's bytes (WAV, AIFF, FLAC, Ogg and the other formats
// libsndfile reads); nullopt when they are not a sound it knows.
std::optional<DecodedSound> decodeSound(const std::string& bytes);

}  // namespace platform::host
