/*
 * Checks that decodeSound turns a 16-bit PCM WAV built in memory back into its rate, channel count
 * and samples, and gives nothing for bytes that only start like a sound file or hold no samples;
 * it also expects no theme sound for a name that climbs out of the theme folders.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/host/sound/PulseSoundOutput.h"
#include "platform/host/sound/SoundTheme.h"

namespace {

// A 16-bit PCM WAV file of the samples.
std::string wav(int rate, int channels, const std::vector<std::int16_t>& samples) {
    std::string file;
    // Writes the value little-endian in the given number of bytes: put(16, 2) appends 0x10 0x00.
    const auto put = [&file](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    file += "RIFF";
    // The RIFF size counts what follows this field: 36 bytes of header plus the data, so six
    // samples give 36 + 12 = 48.
    put(36 + dataBytes, 4);
    file += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * channels * 2), 4);
    put(static_cast<std::uint32_t>(channels * 2), 2);
    put(16, 2);
    file += "data";
    put(dataBytes, 4);
    // A negative sample keeps its two's-complement bits through the cast: -1 is written as 0xff
    // 0xff.
    for (const auto sample : samples) put(static_cast<std::uint16_t>(sample), 2);
    return file;
}

TEST(DecodeSoundTest, ReadsSoundFilesAndRefusesOtherBytes) {
    const auto decoded = platform::host::decodeSound(wav(22050, 2, {1, -1, 300, -300, 32767, -32768}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->rate, 22050);
    EXPECT_EQ(decoded->channels, 2);
    EXPECT_EQ(decoded->samples, (std::vector<std::int16_t>{1, -1, 300, -300, 32767, -32768}));

    EXPECT_FALSE(platform::host::decodeSound("RIFF and then nothing that a sound file has"));
    EXPECT_FALSE(platform::host::decodeSound(wav(22050, 1, {})));
    EXPECT_FALSE(platform::host::PulseSoundOutput::themeSound(
        "../../etc/passwd", platform::host::desktopSoundThemeSearch(platform::files::processEnvironment(), std::nullopt)));
}

}  // namespace
