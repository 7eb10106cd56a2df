#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace platform::host {

// The X server's screen-saver extension, on a connection of its own (main
// thread only): the idle time it counts, and suspending the screen saver
// and display power saving.
class XScreenSaverExtension {
public:
    // Null without DISPLAY, without a server or without the extension.
    static std::unique_ptr<XScreenSaverExtension> open();
    ~XScreenSaverExtension();
    XScreenSaverExtension(const XScreenSaverExtension&) = delete;
    XScreenSaverExtension& operator=(const XScreenSaverExtension&) = delete;

    std::optional<std::uint64_t> idleMilliseconds();
    // Suspensions nest: each true needs its false.
    bool suspend(bool suspended);

private:
    explicit XScreenSaverExtension(void* display) : display_(display) {}
    void* display_;
};

}  // namespace platform::host
