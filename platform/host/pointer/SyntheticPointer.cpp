#include "platform/host/pointer/SyntheticPointer.h"

#include <utility>

#include "platform/host/WaylandSession.h"
#include "platform/host/pointer/UinputPointer.h"
#include "platform/host/pointer/XTestPointer.h"

namespace platform::host {

std::unique_ptr<SyntheticPointer> makeSyntheticPointer(int screenWidth, int screenHeight, PixelsPerPoint scale) {
    // Motion synthesized on a Wayland session's X server moves only that
    // server's pointer, which the compositor never sees as activity.
    if (!waylandSession()) {
        if (auto x11 = XTestPointer::open(std::move(scale))) return x11;
    }
    return UinputPointer::open(screenWidth, screenHeight);
}

}  // namespace platform::host
