// The synthetic pointer: moved through the test extension of an X display of
// the test's own, and none at all without a display or an input device.

#include <gtest/gtest.h>
// After the test framework, which has a type of the name X defines as a macro.
#include <X11/Xlib.h>

#include "platform/host/pointer/SyntheticPointer.h"
#include "platform/host/pointer/UinputPointer.h"
#include "platform/host/pointer/XTestPointer.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/XvfbDisplay.h"

namespace {

// Where the X server says the pointer is.
std::pair<int, int> pointerPosition() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {-1, -1};
    Window root = 0, child = 0;
    int x = -1, y = -1, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask);
    XCloseDisplay(display);
    return {x, y};
}

TEST(SyntheticPointerTest, MovesThePointerOnTheXDisplay) {
    XvfbDisplay display(800, 600);
    if (!display.ready()) GTEST_SKIP() << "no virtual X display here";
    auto pointer = platform::host::makeSyntheticPointer(800, 600);
    ASSERT_TRUE(pointer);
    for (const auto& [x, y] : {std::pair{10, 20}, std::pair{799, 599}, std::pair{400, 300}}) {
        EXPECT_TRUE(pointer->moveTo(x, y));
        EXPECT_EQ(pointerPosition(), std::make_pair(x, y));
    }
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
