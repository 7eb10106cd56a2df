#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/AudioDevices.h"

namespace platform::host {

// One output (sink) as the sound server describes it.
struct PulseSink {
    std::uint32_t index = 0;
    std::string name;         // the server's fixed name: the device's identifier
    std::string description;  // the name people read
    std::string bus;          // its "device.bus" property: "pci", "usb", "bluetooth" ...
    // The active port: its name and its type (0, unknown, on servers that do not tell).
    std::optional<std::string> portName;
    std::uint32_t portType = 0;
    // Its "device.form_factor": "internal" for the machine's own card, else
    // "headset", "speaker", "tv" ...; empty when the server does not say.
    std::string formFactor;

    bool operator==(const PulseSink&) const = default;
};

// The server's answers the audio devices are read from.
struct PulseAnswers {
    std::string defaultSink;
    std::vector<PulseSink> sinks;

    bool operator==(const PulseAnswers&) const = default;
};

// The audio devices as the server's answers describe them. A sink is device
// index + 1 (the server numbers from 0, which is never a device here). The
// built-in output is the first sink of the machine's own card, told by the
// card's form factor (else, when the server gives none, by its bus), never an
// HDMI output; its active port's type says whether headphones or the
// speakers play. What a sink is called never decides: descriptions differ
// from machine to machine and from language to language.
class PulseAudioModel {
public:
    PulseAudioModel() = default;
    explicit PulseAudioModel(PulseAnswers answers) : answers_(std::move(answers)) {}

    const PulseAnswers& answers() const { return answers_; }

    system::AudioDeviceId defaultOutput() const;
    std::optional<std::string> nameOf(system::AudioDeviceId device) const;
    std::vector<system::AudioDevice> devices() const;
    // The built-in output; kNoAudioDevice without one.
    system::AudioDeviceId builtInOutput() const;
    std::optional<system::AudioDataSource> dataSource(system::AudioDeviceId device) const;

    static bool isBuiltIn(const PulseSink& sink);

private:
    const PulseSink* find(system::AudioDeviceId device) const;

    PulseAnswers answers_;
};

// What changed between two sets of answers, for the listeners.
struct PulseChanges {
    bool defaultOutput = false;
    bool deviceList = false;
    // The devices whose data source changed.
    std::vector<system::AudioDeviceId> dataSources;
};
PulseChanges changesBetween(const PulseAudioModel& before, const PulseAudioModel& after);

}  // namespace platform::host
