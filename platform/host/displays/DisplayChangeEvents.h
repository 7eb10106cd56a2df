#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {
class RunLoop;
}

namespace platform::host {

// What wakes the displays' reader: the X display's resize-and-rotate events
// (a monitor added, removed, moved or mirrored) or, without a display server,
// the kernel's "drm" events through udev (a connector plugged or unplugged).
// The main loop watches the source and reads its events; each burst of them
// is handed on to the loop's next pass, where `changed` runs. Nothing runs
// after the object is gone.
class DisplayChangeEvents {
public:
    using Changed = std::function<void()>;

    // Null without an X display named by DISPLAY or without the extension.
    static std::unique_ptr<DisplayChangeEvents> fromX(RunLoop& loop, Changed changed);
    // Null where udev cannot be watched or its daemon does not run.
    static std::unique_ptr<DisplayChangeEvents> fromUdev(RunLoop& loop, Changed changed);

    ~DisplayChangeEvents();
    DisplayChangeEvents(const DisplayChangeEvents&) = delete;
    DisplayChangeEvents& operator=(const DisplayChangeEvents&) = delete;

private:
    // Reads what is pending on the source's descriptor; true when a display changed.
    using Drain = std::function<bool()>;

    explicit DisplayChangeEvents(RunLoop& loop) : loop_(loop) {}
    void watch(Changed changed, int source, Drain drain, std::shared_ptr<void> owner);

    RunLoop& loop_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    uint64_t watch_ = 0;
};

}  // namespace platform::host
