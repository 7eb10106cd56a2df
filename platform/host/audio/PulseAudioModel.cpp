/*
 * Answers questions about audio outputs from one stored set of sound-server answers, and compares
 * two such sets for the listeners. Each lookup turns a device id back into its sink by scanning
 * the sinks for index + 1. The built-in and data-source rules read the port type and the sink's
 * properties, and fall back on words in a name only for the port when the server gives no type.
 * changesBetween builds the answers of both models and compares them value by value.
 */
#include "platform/host/audio/PulseAudioModel.h"

#include <pulse/def.h>

#include <algorithm>
#include <cctype>

namespace platform::host {

namespace {

// The server numbers sinks from 0, so adding 1 keeps 0 free: sink index 0 is device 1, index 4 is
// device 5.
system::AudioDeviceId idOf(const PulseSink& sink) { return sink.index + 1; }

// Case-insensitive substring test: "HDMI-Output" lowers to "hdmi-output", which contains "hdmi".
// The cast to unsigned char keeps tolower defined for bytes above 127.
bool nameSays(const std::string& name, std::string_view word) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find(word) != std::string::npos;
}

}  // namespace

bool PulseAudioModel::isBuiltIn(const PulseSink& sink) {
    // HDMI is ruled out before the form factor is read, so an HDMI port on the machine's own card
    // (form factor "internal", bus "pci") is still not built in.
    if (sink.portType == PA_DEVICE_PORT_TYPE_HDMI || nameSays(sink.name, "hdmi")) return false;
    // A form factor, when given, decides alone: a USB card saying "internal" counts, a PCI card
    // saying "headset" does not.
    if (!sink.formFactor.empty()) return sink.formFactor == "internal";
    return sink.bus == "pci" || sink.bus == "platform";
}

// Linear scan over the kept sinks; when two sinks share an index, the first one is found.
const PulseSink* PulseAudioModel::find(system::AudioDeviceId device) const {
    const auto found = std::find_if(answers_.sinks.begin(), answers_.sinks.end(),
                                    [device](const PulseSink& sink) { return idOf(sink) == device; });
    return found == answers_.sinks.end() ? nullptr : &*found;
}

system::AudioDeviceId PulseAudioModel::defaultOutput() const {
    for (const PulseSink& sink : answers_.sinks) {
        // The first sink whose fixed name equals the default name wins; a default that names no
        // listed sink gives kNoAudioDevice.
        if (sink.name == answers_.defaultSink) return idOf(sink);
    }
    return system::kNoAudioDevice;
}

std::optional<std::string> PulseAudioModel::nameOf(system::AudioDeviceId device) const {
    const PulseSink* sink = find(device);
    if (!sink) return std::nullopt;
    // When the description is empty, the fixed name is shown instead.
    return sink->description.empty() ? sink->name : sink->description;
}

std::vector<system::AudioDevice> PulseAudioModel::devices() const {
    std::vector<system::AudioDevice> devices;
    for (const PulseSink& sink : answers_.sinks) {
        // The last field is true for every listed sink.
        devices.push_back({idOf(sink), sink.name, nameOf(idOf(sink)), isBuiltIn(sink), true});
    }
    return devices;
}

system::AudioDeviceId PulseAudioModel::builtInOutput() const {
    for (const PulseSink& sink : answers_.sinks) {
        if (isBuiltIn(sink)) return idOf(sink);
    }
    return system::kNoAudioDevice;
}

std::optional<system::AudioDataSource> PulseAudioModel::dataSource(system::AudioDeviceId device) const {
    const PulseSink* sink = find(device);
    // A sink without an active port has no data source at all (nullopt), which is not the same as
    // Other.
    if (!sink || !sink->portName) return std::nullopt;
    switch (sink->portType) {
        case PA_DEVICE_PORT_TYPE_HEADPHONES:
        case PA_DEVICE_PORT_TYPE_HEADSET:
            return system::AudioDataSource::Headphones;
        case PA_DEVICE_PORT_TYPE_SPEAKER:
            return system::AudioDataSource::InternalSpeakers;
        case PA_DEVICE_PORT_TYPE_UNKNOWN:
            // Older servers give no type: the port's name tells ("analog-output-headphones").
            if (nameSays(*sink->portName, "headphone")) return system::AudioDataSource::Headphones;
            if (nameSays(*sink->portName, "speaker")) return system::AudioDataSource::InternalSpeakers;
            return system::AudioDataSource::Other;
        // Every other declared port type, HDMI included, is Other.
        default:
            return system::AudioDataSource::Other;
    }
}

PulseChanges changesBetween(const PulseAudioModel& before, const PulseAudioModel& after) {
    PulseChanges changes;
    // The name comparison also flags a rename of the same default output: the id stays, but a new
    // description still counts as a change.
    changes.defaultOutput = before.defaultOutput() != after.defaultOutput() ||
                            before.nameOf(before.defaultOutput()) != after.nameOf(after.defaultOutput());
    // Whole device records are compared in order, so any field of any sink, or a change in the
    // sinks' order, marks the list as changed.
    changes.deviceList = before.devices() != after.devices();
    for (const system::AudioDevice& device : after.devices()) {
        const auto now = after.dataSource(device.id);
        // Only devices that still exist and have a data source are reported. A new device with a
        // source is reported, since before gives nullopt for it, while a device that lost its port
        // or vanished is not.
        if (now && now != before.dataSource(device.id)) changes.dataSources.push_back(device.id);
    }
    return changes;
}

}  // namespace platform::host
