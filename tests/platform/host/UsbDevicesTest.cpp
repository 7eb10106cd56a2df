// USB devices: what the attribute files make of a device, the cache that
// answers for removed devices, and udev's listing of this machine.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/usb/UdevUsbDevices.h"
#include "platform/host/usb/UsbDeviceCache.h"

namespace {

using platform::host::UsbAttributes;
using platform::system::UsbDevice;

TEST(UsbDevicesTest, BuiltInForRootHubsAndFixedPortsOnly) {
    struct Case {
        UsbAttributes attributes;
        UsbDevice expected;
    };
    const std::vector<Case> cases{
        {{"usb1", "xHCI Host Controller", "0000:00:14.0", "unknown"}, {"xHCI Host Controller", "0000:00:14.0", true}},
        {{"1-5", "Integrated Camera", std::nullopt, "fixed"}, {"Integrated Camera", std::nullopt, true}},
        {{"1-2", "Key Drive", "AB12", "removable"}, {"Key Drive", "AB12", false}},
        {{"1-3.1", std::nullopt, std::nullopt, std::nullopt}, {std::nullopt, std::nullopt, false}},
        {{"usbmon", "Not a hub", std::nullopt, "unknown"}, {"Not a hub", std::nullopt, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::host::describeUsbDevice(c.attributes), c.expected) << c.attributes.sysname;
    }
}

TEST(UsbDevicesTest, ARemovalReportsTheDeviceAsItWasAdded) {
    platform::host::UsbDeviceCache cache;
    cache.added("/sys/devices/pci0000:00/usb1/1-2", {"1-2", "Key Drive", "AB12", "removable"});
    cache.added("/sys/devices/pci0000:00/usb1/1-3", {"1-3", "Mouse", std::nullopt, "removable"});
    EXPECT_EQ(cache.count(), 2u);
    // Added again (a second add event): still one entry, with what was read last.
    cache.added("/sys/devices/pci0000:00/usb1/1-3", {"1-3", "Wireless Mouse", std::nullopt, "removable"});
    EXPECT_EQ(cache.count(), 2u);

    EXPECT_EQ(cache.removed("/sys/devices/pci0000:00/usb1/1-2"), (UsbDevice{"Key Drive", "AB12", false}));
    EXPECT_EQ(cache.removed("/sys/devices/pci0000:00/usb1/1-2"), std::nullopt);
    EXPECT_EQ(cache.removed("/sys/devices/pci0000:00/usb1/9-9"), std::nullopt);
    EXPECT_EQ(cache.removed("/sys/devices/pci0000:00/usb1/1-3"), (UsbDevice{"Wireless Mouse", std::nullopt, false}));
    EXPECT_EQ(cache.count(), 0u);
}

TEST(UsbDevicesTest, StartListsTheAttachedDevicesOnceAndStopsCleanly) {
    // Without a USB bus the listing is empty, and the monitor still starts and stops.
    std::size_t expected = 0;
    std::error_code noBus;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/bus/usb/devices", noBus)) {
        if (entry.path().filename().string().find(':') == std::string::npos) ++expected;  // interfaces have a ':'
    }
    platform::VirtualClock clock;
    platform::Log log(platform::Log::Sink::Capture);
    platform::RunLoop loop(clock, log);
    platform::host::UdevUsbDevices usb(loop, log);
    std::vector<std::size_t> matched, terminated;
    ASSERT_TRUE(usb.start({[&](const std::vector<UsbDevice>& d) { matched.push_back(d.size()); },
                           [&](const std::vector<UsbDevice>& d) { terminated.push_back(d.size()); }}));
    EXPECT_TRUE(usb.isMonitoring());
    EXPECT_EQ(matched, std::vector<std::size_t>{expected});
    EXPECT_EQ(terminated, std::vector<std::size_t>{0});
    EXPECT_TRUE(usb.start({}));  // already on
    usb.stop();
    EXPECT_FALSE(usb.isMonitoring());
    usb.stop();
}

// The first batch's handler runs the trigger engine, which asks whether
// monitoring is on and, if it thinks not, starts it again from inside.
TEST(UsbDevicesTest, AFirstBatchHandlerSeesMonitoringOnAndItsStartIsRefused) {
    platform::VirtualClock clock;
    platform::Log log(platform::Log::Sink::Capture);
    platform::RunLoop loop(clock, log);
    platform::host::UdevUsbDevices usb(loop, log);
    int batches = 0, innerBatches = 0;
    std::vector<bool> seenMonitoring;
    const auto inner = [&](const std::vector<UsbDevice>&) { ++innerBatches; };
    const auto outer = [&](const std::vector<UsbDevice>&) {
        ++batches;
        seenMonitoring.push_back(usb.isMonitoring());
        EXPECT_TRUE(usb.start({inner, inner}));
    };
    ASSERT_TRUE(usb.start({outer, outer}));
    EXPECT_EQ(batches, 2);
    EXPECT_EQ(seenMonitoring, (std::vector<bool>{true, true}));
    EXPECT_EQ(innerBatches, 0);
    EXPECT_TRUE(usb.isMonitoring());

    // Stopped from inside the first batch: off, and nothing more is delivered.
    usb.stop();
    batches = 0;
    ASSERT_TRUE(usb.start({[&](const std::vector<UsbDevice>&) {
                               ++batches;
                               usb.stop();
                           },
                           outer}));
    EXPECT_EQ(batches, 1);
    EXPECT_FALSE(usb.isMonitoring());
}

}  // namespace
