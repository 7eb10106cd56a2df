#pragma once

namespace platform::host {

// Whether this process runs in a Wayland session (WAYLAND_DISPLAY set). An
// X display there is only the compatibility server's: what is done on it
// (key grabs, synthesized pointer motion) stays within its own windows, and
// the compositor never sees it.
bool waylandSession();

}  // namespace platform::host
