#pragma once

#include <functional>
#include <memory>

namespace platform::host::gtk {

// Whether a compositor runs on GTK's screen (what a see-through window shows
// depends on it), followed as compositors come and go: `changed` runs on the
// main thread each time. Nothing where GTK has no screen (not started yet).
class ScreenCompositing {
public:
    static std::unique_ptr<ScreenCompositing> follow(std::function<void()> changed);
    ~ScreenCompositing();
    ScreenCompositing(const ScreenCompositing&) = delete;
    ScreenCompositing& operator=(const ScreenCompositing&) = delete;

    bool composited() const;

private:
    ScreenCompositing(void* screen, std::function<void()> changed);
    void* screen_;
    unsigned long handler_ = 0;
    std::function<void()> changed_;
};

}  // namespace platform::host::gtk
