#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace platform {
class RunLoop;
}

namespace platform::host::panel {

// Some panels never say that the menu they show closed. Their menu window
// does: on X11 a panel shows a menu in a window of its own, not managed by
// the window manager (override-redirect) and typed as a menu, mapped while
// the menu is shown. This watch finds that window when asked and tells when
// it goes. The display is watched by the main loop, with a connection of the
// watch's own opened at the first look, and only while it looks: nothing
// else on the display wakes the program.
class MenuWindowWatch {
public:
    // nullptr: $DISPLAY. Nothing is opened yet.
    MenuWindowWatch(std::optional<std::string> display, RunLoop& loop);
    ~MenuWindowWatch();
    MenuWindowWatch(const MenuWindowWatch&) = delete;
    MenuWindowWatch& operator=(const MenuWindowWatch&) = delete;

    // Looks for another process's menu window, shown now or the next shown:
    // shown() when it is found, gone() when it is unmapped or destroyed (or
    // the display is lost), then the watch stops. A new look replaces the
    // last. False when the display cannot be opened.
    bool look(std::function<void()> shown, std::function<void()> gone);
    // Stops looking and watching; tells nothing.
    void stop();
    bool looking() const { return watch_ != 0; }
    // Where the pointer is on the screen, in device pixels: asked when the
    // panel opens the item's menu, it is on the item a person clicked.
    // Nothing when the display cannot be opened.
    std::optional<std::pair<int, int>> pointer();

private:
    bool connect();
    void readEvents();
    bool isMenuWindow(xcb_window_t window, bool untypedCounts);
    // The topmost menu window mapped now, if any.
    xcb_window_t shownMenuWindow();
    void found(xcb_window_t window);
    void lost();
    void selectRootEvents(bool on);

    std::optional<std::string> display_;
    RunLoop& loop_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t windowType_ = XCB_NONE;
    xcb_atom_t popupMenu_ = XCB_NONE;
    xcb_atom_t dropdownMenu_ = XCB_NONE;
    xcb_atom_t pid_ = XCB_NONE;
    uint64_t watch_ = 0;
    xcb_window_t window_ = XCB_NONE;
    std::function<void()> shown_;
    std::function<void()> gone_;
};

}  // namespace platform::host::panel
