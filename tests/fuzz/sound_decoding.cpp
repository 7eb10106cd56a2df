// A sound file's bytes (a user's own alert sound, or one of the desktop's
// sound theme) as decoded for playing: any bytes give samples or nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/host/sound/SoundDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (const auto decoded = platform::host::decodeSound(bytes)) {
        if (decoded->channels < 1 || decoded->channels > 8 || decoded->rate <= 0 ||
            decoded->samples.size() % static_cast<std::size_t>(decoded->channels) != 0) {
            std::abort();
        }
    }
    return 0;
}
