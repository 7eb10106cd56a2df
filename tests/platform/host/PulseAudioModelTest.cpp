// The audio devices read from the sound server's recorded answers: a laptop
// with its own output, a USB converter and an HDMI output, then what each
// kind of change tells the listeners; and no server at all.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/host/audio/PulseAudioDevices.h"
#include "platform/host/audio/PulseAudioModel.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

using platform::host::PulseAnswers;
using platform::host::PulseAudioModel;
using platform::host::PulseSink;
using platform::system::AudioDataSource;

constexpr const char* kAnalog = "alsa_output.pci-0000_00_1f.3.analog-stereo";

// Three sinks with indices 0, 1 and 4 and the analog one as the server's default; the fields run
// index, name, description, bus, port name, port type, form factor.
PulseAnswers laptop() {
    return {kAnalog,
            {{0, kAnalog, "Built-in Audio Analog Stereo", "pci", "analog-output-speaker", 2, "internal"},
             {1, "alsa_output.usb-DAC", "USB DAC", "usb", "analog-output", 0, ""},
             {4, "alsa_output.pci-0000_00_1f.3.hdmi-stereo", "Built-in Audio HDMI", "pci", "hdmi-output-0", 10, ""}}};
}

// Device ids are the sink index plus one, so indices 0, 1 and 4 become ids 1, 2 and 5, and the
// default sink kAnalog becomes output 1.
TEST(PulseAudioModelTest, DevicesDefaultOutputAndTheBuiltInOutputsPort) {
    const PulseAudioModel model(laptop());
    const auto devices = model.devices();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0], (platform::system::AudioDevice{1, kAnalog, "Built-in Audio Analog Stereo", true, true}));
    EXPECT_FALSE(devices[1].builtIn);
    EXPECT_FALSE(devices[2].builtIn) << "HDMI is not the machine's own output";
    EXPECT_EQ(devices[2].id, 5u);
    EXPECT_EQ(model.defaultOutput(), 1u);
    EXPECT_EQ(model.nameOf(2), "USB DAC");
    // No device has id 9, so there is no name.
    EXPECT_EQ(model.nameOf(9), std::nullopt);
    EXPECT_EQ(model.builtInOutput(), 1u);
    // Port type 2 on the analog sink gives internal speakers.
    EXPECT_EQ(model.dataSource(1), AudioDataSource::InternalSpeakers);

    PulseAnswers gone = laptop();
    // A default naming no listed sink gives no default output rather than some other device.
    gone.defaultSink = "removed-sink";
    EXPECT_EQ(PulseAudioModel(gone).defaultOutput(), platform::system::kNoAudioDevice);
}

// The cases show the rule: a PCI or platform analog port, or form factor "internal", makes a sink
// built-in, while USB sinks and HDMI ports (type 10) never are, even when the description says
// "Built-in" or the form factor says "internal".
TEST(PulseAudioModelTest, TheBuiltInOutputIsToldByFormFactorAndPortNeverByDescription) {
    struct Case {
        PulseSink sink;
        bool builtIn;
    };
    const auto sink = [](const char* name, const char* description, const char* bus, const char* port,
                         std::uint32_t type, const char* form) {
        return PulseSink{0, name, description, bus, port, type, form};
    };
    for (const Case& c : {
             Case{sink(kAnalog, "Family 17h HD Audio Controller Analog Stereo", "pci", "analog-output-speaker", 2,
                       "internal"), true},
             Case{sink(kAnalog, "Analoges Stereo (HD-Audio Generic)", "pci", "analog-output-headphones", 3, ""), true},
             Case{sink("alsa_output.platform-sof.HiFi__Speaker__sink", "Tiger Lake-LP Smart Sound Speaker", "",
                       "[Out] Speaker", 2, "internal"), true},
             Case{sink("alsa_output.usb-Dock.analog-stereo", "Built-in Audio Analog Stereo", "usb", "analog-output", 0,
                       ""), false},
             Case{sink("alsa_output.usb-Headset.analog-stereo", "Headset", "usb", "analog-output-headphones", 3,
                       "headset"), false},
             Case{sink("alsa_output.pci-0000_00_1f.3.hdmi-stereo", "Built-in Audio Digital Stereo (HDMI)", "pci",
                       "hdmi-output-0", 10, "internal"), false},
             Case{sink("alsa_output.platform-sof.HiFi__HDMI1__sink", "HDMI / DisplayPort 1 Output", "", "[Out] HDMI1",
                       10, "internal"), false},
         }) {
        EXPECT_EQ(PulseAudioModel::isBuiltIn(c.sink), c.builtIn) << c.sink.description;
    }
    // The built-in output is found among several sinks whatever each is called.
    PulseAnswers answers{"alsa_output.platform-sof.HiFi__Speaker__sink",
                         {sink("alsa_output.platform-sof.HiFi__HDMI1__sink", "HDMI / DisplayPort 1 Output", "",
                               "[Out] HDMI1", 10, "internal"),
                          sink("alsa_output.platform-sof.HiFi__Speaker__sink", "Lautsprecher", "",
                               "[Out] Headphones", 3, "internal")}};
    // The helper gives every sink index 0; the second sink gets index 1 so the two have distinct
    // ids 1 and 2.
    answers.sinks[1].index = 1;
    const PulseAudioModel model(answers);
    // The speaker sink (index 1, id 2) counts as built-in from its form factor, not from its
    // German description.
    EXPECT_EQ(model.builtInOutput(), 2u);
    EXPECT_EQ(model.defaultOutput(), 2u);
    // Port type 3 gives headphones even though the sink is the built-in speaker.
    EXPECT_EQ(model.dataSource(2), AudioDataSource::Headphones);
}

TEST(PulseAudioModelTest, ThePortsTypeElseOnOlderServersItsName) {
    struct Case {
        const char* port;
        std::uint32_t type;
        AudioDataSource expected;
    };
    // A nonzero port type decides on its own: type 4 with a headphones name gives Other. Type 0
    // falls back to the port name, so "Headphones" or "speaker" in it picks the source and a
    // line-out gives Other.
    for (const Case& c : {Case{"analog-output-headphones", 3, AudioDataSource::Headphones},
                          Case{"[Out] Headphones", 0, AudioDataSource::Headphones},
                          Case{"analog-output-speaker", 0, AudioDataSource::InternalSpeakers},
                          Case{"analog-output-lineout", 0, AudioDataSource::Other},
                          Case{"analog-output-headphones", 4, AudioDataSource::Other}}) {
        PulseAnswers answers = laptop();
        answers.sinks[0].portName = c.port;
        answers.sinks[0].portType = c.type;
        EXPECT_EQ(PulseAudioModel(answers).dataSource(1), c.expected) << c.port << " " << c.type;
    }
    PulseAnswers noPort = laptop();
    // With no port at all, no data source is reported.
    noPort.sinks[0].portName.reset();
    EXPECT_EQ(PulseAudioModel(noPort).dataSource(1), std::nullopt);
}

TEST(PulseAudioModelTest, ChangesSayWhatTheListenersHear) {
    const PulseAudioModel before(laptop());
    PulseAnswers headphones = laptop();
    headphones.sinks[0].portName = "analog-output-headphones";
    headphones.sinks[0].portType = 3;
    // Only the port of device 1 changes, so its id alone is listed and the default and list are
    // unchanged.
    auto changes = changesBetween(before, PulseAudioModel(headphones));
    EXPECT_FALSE(changes.defaultOutput);
    EXPECT_EQ(changes.dataSources, std::vector<platform::system::AudioDeviceId>{1});

    PulseAnswers usbDefault = laptop();
    usbDefault.defaultSink = "alsa_output.usb-DAC";
    // Switching the default to the USB DAC flags only the default output.
    changes = changesBetween(before, PulseAudioModel(usbDefault));
    EXPECT_TRUE(changes.defaultOutput);
    EXPECT_FALSE(changes.deviceList);
    EXPECT_TRUE(changes.dataSources.empty());

    PulseAnswers unplugged = laptop();
    unplugged.sinks.erase(unplugged.sinks.begin() + 1);
    // Removing the USB sink, not the default, changes the list but not the default output.
    changes = changesBetween(before, PulseAudioModel(unplugged));
    EXPECT_TRUE(changes.deviceList);
    EXPECT_FALSE(changes.defaultOutput);

    // Comparing a model with itself reports no change of any kind.
    changes = changesBetween(before, before);
    EXPECT_FALSE(changes.defaultOutput || changes.deviceList || !changes.dataSources.empty());
}

TEST(PulseAudioModelTest, NoServerNoDevices) {
    // An empty runtime folder holds no server socket, and PULSE_SERVER is cleared so no other
    // address is used.
    TemporaryFolder runtime;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // The value is copied because setenv may replace the string that getenv returned.
    const std::string previous = saved ? saved : "";
    ::unsetenv("PULSE_SERVER");
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    // With no server to reach, make gives no device service at all.
    EXPECT_EQ(platform::host::PulseAudioDevices::make(), nullptr);
    // The runtime variable is put back as it was, or removed if it was unset, so later tests see
    // the same environment.
    if (saved) {
        ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
