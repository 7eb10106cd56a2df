// Writes the closed-display warning tone: three short rising chirps, 16-bit
// mono PCM at 22050 Hz, as a WAV file. Usage: warning-tone OUT.wav
//
// The committed resources/Sounds/CDM_Warning_Tone.wav was made with it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 22050;

void put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: warning-tone OUT.wav\n");
        return 2;
    }
    std::vector<std::int16_t> samples;
    const double chirp = 0.14;   // seconds of tone
    const double gap = 0.06;     // seconds of silence after it
    for (int n = 0; n < 3; ++n) {
        const double from = 880.0 + 220.0 * n;
        const double to = from * 1.5;
        double phase = 0.0;
        const int count = static_cast<int>(chirp * kRate);
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / count;
            phase += 2.0 * std::numbers::pi * (from + (to - from) * t) / kRate;
            // A quick fade at both ends keeps the chirp free of clicks.
            const double envelope = std::min({1.0, t * 20.0, (1.0 - t) * 20.0});
            samples.push_back(static_cast<std::int16_t>(std::sin(phase) * envelope * 0.6 * 32767.0));
        }
        samples.insert(samples.end(), static_cast<std::size_t>(gap * kRate), 0);
    }

    std::ofstream out(argv[1], std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (const std::int16_t s : samples) {
        put16(out, static_cast<std::uint16_t>(s));
    }
    return out ? 0 : 1;
}
