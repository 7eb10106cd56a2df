#pragma once

#include <cstdint>

// What the controller's showAnyWindow opens, by the tag of the item or button
// that asks for it; any other tag opens nothing.
enum ShowWindowTag : int64_t {
    ShowWindowPreferences = 101,
    ShowWindowOtherTime = -2,     // the custom-duration popover
    ShowWindowRunningApps = -3,   // the running-application picker
    ShowWindowAbout = -20,
};
