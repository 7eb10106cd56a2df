#pragma once

#include <string_view>

namespace platform::system {

// Posted by the system on the distributed centre when the screen saver starts and stops.
inline constexpr std::string_view kScreenSaverDidStartNotification = "com.apple.screensaver.didstart";
inline constexpr std::string_view kScreenSaverDidStopNotification = "com.apple.screensaver.didstop";

// The desktop's screen saver.
class ScreenSaver {
public:
    virtual ~ScreenSaver() = default;

    // Starts the screen saver now; false when the desktop did not take the request.
    virtual bool start() = 0;
};

}  // namespace platform::system
