/*
 * Writes the header a 16-bit mono PCM WAV file needs, then the samples: a RIFF header, a 16-byte
 * fmt chunk and a data chunk header, 44 bytes in all, with every number little-endian through
 * putLittleEndian16 and putLittleEndian32. The rate is always kWavRate.
 */
#pragma once

// Writes 16-bit mono PCM samples as a WAV file (the sound tools' output).

#include <cstdint>
#include <fstream>
#include <vector>

inline constexpr int kWavRate = 22050;

inline void putLittleEndian16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

inline void putLittleEndian32(std::ofstream& out, std::uint32_t v) {
    putLittleEndian16(out, static_cast<std::uint16_t>(v & 0xffff));
    putLittleEndian16(out, static_cast<std::uint16_t>(v >> 16));
}

// False when the file could not be written.
inline bool writeWav(const char* path, const std::vector<std::int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the fmt chunk and 8 for the
    // data header, 36 in all, plus the sample bytes.
    putLittleEndian32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    putLittleEndian32(out, 16);
    putLittleEndian16(out, 1);  // PCM
    putLittleEndian16(out, 1);  // mono
    putLittleEndian32(out, kWavRate);
    // Bytes per second: 22050 frames of 2 bytes each, 44100.
    putLittleEndian32(out, kWavRate * 2);
    putLittleEndian16(out, 2);
    putLittleEndian16(out, 16);
    out.write("data", 4);
    putLittleEndian32(out, dataBytes);
    for (const std::int16_t s : samples) {
        putLittleEndian16(out, static_cast<std::uint16_t>(s));
    }
    return static_cast<bool>(out);
}
