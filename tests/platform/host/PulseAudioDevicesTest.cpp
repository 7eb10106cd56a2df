// The audio devices against a real sound server of the test's own (null
// outputs only): what is read at start, and what the listeners hear when an
// output comes and becomes the default.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/audio/PulseAudioDevices.h"
#include "tests/platform/host/PrivateSoundServer.h"

namespace {

using soundtest::eventually;
using soundtest::PrivateSoundServer;

TEST(PulseAudioDevicesTest, ReadsTheServerAndHearsOutputsComeAndTheDefaultChange) {
    PrivateSoundServer server;
    if (!server.ready()) GTEST_SKIP() << "no sound server could be started here";
    auto audio = platform::host::PulseAudioDevices::make();
    ASSERT_TRUE(audio);
    const auto speakers = audio->defaultOutputDevice();
    ASSERT_TRUE(speakers);
    EXPECT_EQ(audio->deviceName(*speakers.value).value, "Speakers");
    ASSERT_TRUE(audio->devices());
    EXPECT_EQ(audio->devices().value->size(), 1u);
    EXPECT_FALSE(audio->hasDataSource(*speakers.value));

    std::atomic<int> listChanges{0}, defaultChanges{0};
    std::atomic<bool> readFromListener{false};
    audio->listenForDeviceListChanges([&] {
        // A listener may read the service from the server's thread.
        readFromListener = audio->devices().value->size() == 2;
        ++listChanges;
    });
    audio->listenForDefaultOutputChanges([&] { ++defaultChanges; });

    ASSERT_TRUE(server.pactl({"load-module", "module-null-sink", "sink_name=dac",
                              "sink_properties=device.description=USB-DAC"}));
    EXPECT_TRUE(eventually([&] { return listChanges > 0; }));
    EXPECT_TRUE(readFromListener);
    EXPECT_EQ(defaultChanges, 0);

    ASSERT_TRUE(server.pactl({"set-default-sink", "dac"}));
    EXPECT_TRUE(eventually([&] { return defaultChanges > 0; }));
    EXPECT_EQ(audio->deviceName(*audio->defaultOutputDevice().value).value, "USB-DAC");

    audio->stopListening();
    const int heard = listChanges;
    ASSERT_TRUE(server.pactl({"set-default-sink", "speakers"}));
    EXPECT_TRUE(eventually([&] { return audio->deviceName(*audio->defaultOutputDevice().value).value == "Speakers"; }));
    EXPECT_EQ(listChanges, heard);
}

// The sound server restarts: its outputs go with it (told to the listener),
// and those of the new one are read once it answers.
TEST(PulseAudioDevicesTest, AServerThatRestartsIsReadAgainOnceItIsBack) {
    PrivateSoundServer server;
    if (!server.ready()) GTEST_SKIP() << "no sound server could be started here";
    auto audio = platform::host::PulseAudioDevices::make();
    ASSERT_TRUE(audio);
    std::atomic<int> listChanges{0};
    audio->listenForDeviceListChanges([&] { ++listChanges; });
    ASSERT_EQ(audio->deviceName(*audio->defaultOutputDevice().value).value, "Speakers");

    ASSERT_TRUE(server.restart("Headphones"));
    const auto named = [&](const char* name) {
        const auto output = audio->defaultOutputDevice();
        return output && audio->deviceName(*output.value).value == name;
    };
    // The server is looked for every two seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!named("Headphones") && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(named("Headphones")) << "the new server's output";
    EXPECT_GE(listChanges, 2) << "gone, then back";
    EXPECT_EQ(audio->devices().value->size(), 1u);
}

}  // namespace
