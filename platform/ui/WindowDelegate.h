#pragma once

namespace platform::ui {

class Window;

// Told when its window becomes or stops being the key window and when it closes.
class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    virtual void windowDidBecomeKey(Window&) {}
    virtual void windowDidResignKey(Window&) {}
    // Asked when the user clicks the close button; false keeps it open.
    virtual bool windowShouldClose(Window&) { return true; }
    virtual void windowWillClose(Window&) {}
};

}  // namespace platform::ui
