// The class the real program's windows carry on X, which taskbars and the
// shell's top bar show where no desktop entry is installed (a build tree):
// the toolkit's own start names the class after the program's name, so the
// class is set after it.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "tests/platform/host/desktop/ProgramOnDesktop.h"

namespace {

// WM_CLASS of the first top level of that title: its instance and class names.
std::pair<std::string, std::string> classOfTopLevel(const std::string& display, const std::string& title) {
    std::pair<std::string, std::string> names;
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        forEachTopLevel(connection, [&](xcb_window_t window, const std::string& name) {
            if (name != title || !names.first.empty()) return;
            auto* hint = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
            if (hint != nullptr) {
                // "instance\0class\0"
                const std::string both(static_cast<const char*>(xcb_get_property_value(hint)),
                                       static_cast<size_t>(xcb_get_property_value_length(hint)));
                const size_t end = both.find('\0');
                names.first = both.substr(0, end);
                if (end != std::string::npos) names.second = both.substr(end + 1, both.find('\0', end + 1) - end - 1);
            }
            free(hint);
        });
    }
    xcb_disconnect(connection);
    return names;
}

TEST(WindowClassProgramTest, TheWindowsClassIsTheApplicationsNameAndItsInstanceTheEntrysId) {
    ProgramOnDesktop desktop({"logind", "screensaver"}, nullptr);
    ASSERT_TRUE(desktop.ready());
    const auto korvane = desktop.start();
    ASSERT_TRUE(desktop.showsWithin("Welcome to Korvane", std::chrono::seconds(30))) << korvane->log();
    EXPECT_EQ(classOfTopLevel(desktop.display.name(), "Welcome to Korvane"),
              std::make_pair(std::string("com.qz.Korvane"), std::string("Korvane")));
}

}  // namespace
