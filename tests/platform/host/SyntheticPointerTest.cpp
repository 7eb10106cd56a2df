// The synthetic pointer: moved through the test extension of an X display of
// the test's own, through the kernel's input device where this machine lets
// the test make one, and none at all without a display or an input device.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "platform/host/pointer/SyntheticPointer.h"
#include "platform/host/pointer/UinputPointer.h"
#include "platform/host/pointer/XTestPointer.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/ScopedVariable.h"
#include "tests/platform/host/XPointer.h"
#include "tests/platform/host/XvfbDisplay.h"

namespace {

TEST(SyntheticPointerTest, MovesThePointerOnTheXDisplay) {
    XvfbDisplay display(800, 600);
    if (!display.ready()) GTEST_SKIP() << "no virtual X display here";
    auto pointer = platform::host::makeSyntheticPointer(800, 600);
    ASSERT_TRUE(pointer);
    for (const auto& [x, y] : {std::pair{10, 20}, std::pair{799, 599}, std::pair{400, 300}}) {
        EXPECT_TRUE(pointer->moveTo(x, y));
        EXPECT_EQ(xPointerPosition(), std::make_pair(x, y));
    }
    // Its position is the X server's, also after another program moved it.
    ASSERT_TRUE(xMovePointer(50, 60, false));
    EXPECT_EQ(pointer->position(), std::make_pair(50, 60));
}

// In a Wayland session the X display is the compatibility server's, whose
// pointer the compositor never sees move: the pointer is never moved there.
TEST(SyntheticPointerTest, AWaylandSessionLeavesItsXServersPointerAlone) {
    XvfbDisplay display(800, 600);
    if (!display.ready()) GTEST_SKIP() << "no virtual X display here";
    for (const bool wayland : {false, true}) {
        ScopedVariable session{"WAYLAND_DISPLAY", wayland ? "wayland-0" : nullptr};
        ASSERT_TRUE(xMovePointer(50, 60, false));
        auto pointer = platform::host::makeSyntheticPointer(800, 600);
        if (pointer) pointer->moveTo(10, 20);
        EXPECT_EQ(xPointerPosition(), wayland ? std::make_pair(50, 60) : std::make_pair(10, 20))
            << (wayland ? "Wayland session" : "X session");
    }
}

// The event node of the input device of that name, waited for (bounded): udev makes it after the device.
int openInputDevice(const std::string& name) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        std::error_code none;
        for (const auto& entry : std::filesystem::directory_iterator("/sys/class/input", none)) {
            const std::string node = entry.path().filename().string();
            std::string deviceName;
            std::getline(std::ifstream(entry.path() / "device" / "name"), deviceName);
            if (node.rfind("event", 0) != 0 || deviceName != name) continue;
            const int fd = ::open(("/dev/input/" + node).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) return fd;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

TEST(SyntheticPointerTest, MovesThroughTheKernelsInputDeviceWhereOneCanBeMade) {
    if (::access("/dev/uinput", W_OK) != 0) GTEST_SKIP() << "/dev/uinput is not writable here";
    auto pointer = platform::host::UinputPointer::open(800, 600);
    if (!pointer) GTEST_SKIP() << "this machine does not let the test make an input device";
    const int events = openInputDevice("Korvane pointer");
    ASSERT_GE(events, 0) << "the device's event node did not show";
    EXPECT_EQ(pointer->position(), std::make_pair(400, 300)) << "the screen's centre before the first move";
    EXPECT_TRUE(pointer->moveTo(123, 456));
    EXPECT_EQ(pointer->position(), std::make_pair(123, 456));
    std::map<int, int> axes;
    pollfd fd{events, POLLIN, 0};
    input_event event{};
    while (axes.size() < 2 && poll(&fd, 1, 2000) > 0) {
        while (::read(events, &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
            if (event.type == EV_ABS) axes[event.code] = event.value;
        }
    }
    ::close(events);
    EXPECT_EQ(axes, (std::map<int, int>{{ABS_X, 123}, {ABS_Y, 456}}));
}

TEST(SyntheticPointerTest, NoneWithoutADisplayOrAWritableInputDevice) {
    const char* saved = getenv("DISPLAY");
    const std::string previous = saved ? saved : "";
    unsetenv("DISPLAY");
    EXPECT_EQ(platform::host::XTestPointer::open(), nullptr);
    TemporaryFolder folder;
    EXPECT_EQ(platform::host::UinputPointer::open(800, 600, folder.path() / "uinput"), nullptr);
    folder.write("not-a-device", "");
    EXPECT_EQ(platform::host::UinputPointer::open(800, 600, folder.path() / "not-a-device"), nullptr);
    if (saved) setenv("DISPLAY", previous.c_str(), 1);
}

}  // namespace
