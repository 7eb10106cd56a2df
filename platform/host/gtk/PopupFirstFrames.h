#pragma once

#include <gtk/gtk.h>

namespace platform::host::gtk {

// Keeps the toolkit's pop-up windows (menus and their submenus, a pop-up
// button's list, tooltips) from staying mapped but unseen. A compositing
// window manager may miss the first frame of an override-redirect window
// mapped in the instant after a key is let go; GTK then waits for the frame's
// acknowledgement before it draws again, which never comes, so the window
// takes clicks and keys while nothing of it shows. Pop-up windows do not wait
// for that acknowledgement, and are drawn again a moment after they are
// mapped, which the compositor then shows. Made once the toolkit has opened
// an X display; nothing on Wayland.
class PopupFirstFrames {
public:
    PopupFirstFrames();
    ~PopupFirstFrames();
    PopupFirstFrames(const PopupFirstFrames&) = delete;
    PopupFirstFrames& operator=(const PopupFirstFrames&) = delete;

    // The draws after the map: their number and the time between them.
    static constexpr int kRedraws = 3;
    static constexpr guint kRedrawMilliseconds = 150;

private:
    gpointer widgetClass_ = nullptr;
    gulong mapHook_ = 0;
};

}  // namespace platform::host::gtk
