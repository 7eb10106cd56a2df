/*
 * Checks that the fallbacks fill a platform's lid, volume, Bluetooth, USB and audio services with
 * ones that answer empty or false. The notices go to the platform's capturing log, five lines in
 * all, even though the install runs twice.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/host/LidVolumeBluetoothFallbacks.h"

namespace {

TEST(LidVolumeBluetoothFallbacks, AnswerNeutrallyAndSaySoOnce) {
    platform::Platform host;
    host.log = std::make_unique<platform::Log>(platform::Log::Sink::Capture);
    platform::host::installLidVolumeBluetoothFallbacks(host);
    // The second install is deliberate. The count of five lines below can only hold if repeating
    // the install logs nothing more.
    platform::host::installLidVolumeBluetoothFallbacks(host);

    EXPECT_FALSE(host.lidMessages->subscribe([](uint32_t, uint64_t) {})) << "no lid message ever arrives";
    EXPECT_FALSE(host.outputVolume->volume());
    EXPECT_FALSE(host.outputVolume->isMuted());
    EXPECT_FALSE(host.bluetoothDevices->pairedDevices());
    EXPECT_FALSE(host.usbDevices->start({})) << "no USB notice can be armed";
    EXPECT_FALSE(host.audioDevices->defaultOutputDevice());
    EXPECT_EQ(host.audioDevices->devices().value, std::vector<platform::system::AudioDevice>{});
    EXPECT_EQ(host.log->lines().size(), 5u);
    EXPECT_TRUE(host.log->contains("No lid messages on this machine"));
}

}  // namespace
