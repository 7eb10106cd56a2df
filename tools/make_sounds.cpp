// Writes the built-in notification sounds, each a short tone of its own, as
// 16-bit mono WAV files named as the sound pop-ups list them.
// Usage: make-sounds FOLDER   (writes FOLDER/Chime.wav, Glass.wav, Ping.wav, Pop.wav, Tink.wav)
//
// The committed resources/Sounds/*.wav were made with it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "WavFile.h"

namespace {

struct Partial {
    double frequency;
    double amplitude;
};

// A struck sound: partials that start together and die away exponentially.
std::vector<std::int16_t> struck(std::initializer_list<Partial> partials, double seconds, double decay,
                                 double startAt = 0.0) {
    const int count = static_cast<int>(seconds * kWavRate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count), 0);
    const int offset = static_cast<int>(startAt * kWavRate);
    for (int i = offset; i < count; ++i) {
        const double t = static_cast<double>(i - offset) / kWavRate;
        double value = 0.0;
        for (const auto& partial : partials) {
            value += partial.amplitude * std::sin(2.0 * std::numbers::pi * partial.frequency * t);
        }
        // A 5 ms attack keeps the start free of clicks.
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t * decay);
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::clamp(value * envelope, -1.0, 1.0) * 32767.0);
    }
    return samples;
}

std::vector<std::int16_t> mix(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    std::vector<std::int16_t> out(std::max(a.size(), b.size()), 0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int sum = (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        out[i] = static_cast<std::int16_t>(std::clamp(sum, -32767, 32767));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sounds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Named {
        const char* name;
        std::vector<std::int16_t> samples;
    };
    const Named sounds[] = {
        // Two bell notes a fifth apart, the second a little later.
        {"Chime", mix(struck({{784.0, 0.35}, {1568.0, 0.1}}, 0.9, 5.0),
                      struck({{1175.0, 0.3}, {2350.0, 0.08}}, 0.9, 5.0, 0.12))},
        // A bright ring with inharmonic partials.
        {"Glass", struck({{1760.0, 0.3}, {2710.0, 0.15}, {4180.0, 0.08}}, 0.7, 7.0)},
        {"Ping", struck({{1320.0, 0.45}}, 0.5, 9.0)},
        // A quick low thump.
        {"Pop", struck({{220.0, 0.6}, {440.0, 0.2}}, 0.15, 40.0)},
        {"Tink", struck({{3520.0, 0.35}, {5280.0, 0.1}}, 0.2, 30.0)},
    };
    for (const auto& sound : sounds) {
        const std::string path = folder + "/" + sound.name + ".wav";
        if (!writeWav(path.c_str(), sound.samples)) {
            std::fprintf(stderr, "make-sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
