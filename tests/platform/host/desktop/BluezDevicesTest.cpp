// The paired Bluetooth devices from the Bluetooth daemon's mock: devices
// paired, connected, unnamed and forgotten, each seen without asking the bus.

#include <gtest/gtest.h>

#include <vector>

#include "platform/host/bluetooth/BluezDevices.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

using platform::system::PairedBluetoothDevice;
using Devices = std::vector<PairedBluetoothDevice>;

TEST(BluezDevicesTest, FollowsPairingConnectionsAndRemovals) {
    HostOnBuses host({"bluez"});
    ASSERT_TRUE(host.buses.ready() && host.bus);
    ASSERT_EQ(host.buses.run("bluez('AddDevice', '11:22:33:44:55:66', 'Headphones')").rfind("OK", 0), 0u);
    auto bluetooth = platform::host::BluezDevices::make(*host.bus);
    ASSERT_TRUE(bluetooth);
    const auto listed = [&](const Devices& expected) {
        return host.runUntil([&] { return bluetooth->pairedDevices() == expected; });
    };
    // Known but not paired: not listed.
    EXPECT_EQ(bluetooth->pairedDevices(), Devices{});

    host.buses.run("bluez('PairDevice', '11:22:33:44:55:66', 0x240404)");
    EXPECT_TRUE(listed({{"Headphones", false}})) << ::testing::PrintToString(*bluetooth->pairedDevices());
    host.buses.run("bluez('ConnectDevice', '11:22:33:44:55:66')");
    EXPECT_TRUE(listed({{"Headphones", true}}));

    // A device without an alias shows its address.
    host.buses.run("bluez('AddDevice', 'AA:BB:CC:DD:EE:FF', '')");
    host.buses.run("bluez('PairDevice', 'AA:BB:CC:DD:EE:FF', 0x240404)");
    EXPECT_TRUE(listed({{"Headphones", true}, {"AA:BB:CC:DD:EE:FF", false}}));

    host.buses.run("forget_bluetooth('11:22:33:44:55:66')");
    EXPECT_TRUE(listed({{"AA:BB:CC:DD:EE:FF", false}}));
}

TEST(BluezDevicesTest, AbsentWithoutTheDaemon) {
    HostOnBuses host({"upower"});
    ASSERT_TRUE(host.buses.ready() && host.bus);
    EXPECT_EQ(platform::host::BluezDevices::make(*host.bus), nullptr);
}

}  // namespace
