// Writes the closed-display warning tone: three short rising chirps, 16-bit
// mono PCM at 22050 Hz, as a WAV file. Usage: warning-tone OUT.wav
//
// The committed resources/Sounds/CDM_Warning_Tone.wav was made with it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

#include "WavFile.h"

namespace {
constexpr int kRate = kWavRate;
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

    return writeWav(argv[1], samples) ? 0 : 1;
}
