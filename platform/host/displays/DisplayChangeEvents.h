#pragma once

#include <functional>
#include <memory>

#include "platform/host/DescriptorWatch.h"

namespace platform {
class RunLoop;
}

namespace platform::host {

// What wakes the displays' reader: the X display's resize-and-rotate events
// (a monitor added, removed, moved or mirrored) or, without a display server,
// the kernel's "drm" events through udev (a connector plugged or unplugged).
// The events are read on a thread of this object's own; each burst of them
// is handed to the main loop, where `changed` runs. Nothing runs after the
// object is gone.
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

    DisplayChangeEvents() = default;
    bool watch(RunLoop& loop, Changed changed, int source, Drain drain, std::shared_ptr<void> owner);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // main thread only
    std::unique_ptr<DescriptorWatch> watch_;
};

}  // namespace platform::host
