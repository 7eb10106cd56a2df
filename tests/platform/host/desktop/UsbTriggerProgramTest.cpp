// The real korvane program with a USB trigger whose device is attached at
// launch: udev lists it from a made-up sysfs in a mount namespace of the
// program's own, and the trigger starts its session.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "tests/platform/host/desktop/PrivateMounts.h"
#include "tests/platform/host/desktop/RunningKorvane.h"

namespace {

// A tmpfs over /sys/bus holding one USB device, then the program. udev's
// library checks that devices live on a sysfs unless told not to.
const char* const kAttachKeyDrive = R"(set -e
mount -t tmpfs korvane-usb /sys/bus
device=/sys/bus/usb/fixture/1-2
mkdir -p "$device" /sys/bus/usb/devices
ln -s ../../../usb "$device/subsystem"
printf 'DEVTYPE=usb_device\n' > "$device/uevent"
echo 'Key Drive' > "$device/product"
echo AB12 > "$device/serial"
echo removable > "$device/removable"
ln -s ../fixture/1-2 /sys/bus/usb/devices/1-2
exec "$@")";

TEST(UsbTriggerProgramTest, AnAttachedDeviceStartsItsTriggersSessionAtLaunchWithoutACrash) {
    if (!privateMountsWork(kAttachKeyDrive)) GTEST_SKIP() << "no private mount namespace on this machine";
    DesktopBuses buses({"logind"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    writePreferences(home,
                     "<key>Enable Triggers On Launch</key><true/>"
                     "<key>Trigger Data</key><array><dict><key>Name</key><string>Key in</string>"
                     "<key>Enabled</key><true/><key>USBDevice</key><string>Key Drive (AB12)</string></dict></array>");
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress(), {"SYSTEMD_DEVICE_VERIFY_SYSFS=0"},
                           inPrivateMounts(kAttachKeyDrive));
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    EXPECT_EQ(korvane.count("USB devices cannot be watched"), 0) << korvane.log();
    EXPECT_NE(buses.run("wait_for(lambda: [i for i in inhibitors('Korvane') if i[0] == 'idle' and i[3] == 'block'])"),
              "OK []")
        << korvane.log();

    const int status = korvane.stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
}

}  // namespace
