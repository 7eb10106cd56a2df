/*
 * Tells a Wayland session by WAYLAND_DISPLAY being set and not empty.
 */
#include "platform/host/WaylandSession.h"

#include <cstdlib>

namespace platform::host {

bool waylandSession() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland != nullptr && *wayland != '\0';
}

}  // namespace platform::host
