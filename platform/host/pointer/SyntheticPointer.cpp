#include "platform/host/pointer/SyntheticPointer.h"

#include "platform/host/WaylandSession.h"
#include "platform/host/pointer/UinputPointer.h"
#include "platform/host/pointer/XTestPointer.h"

namespace platform::host {

std::unique_ptr<SyntheticPointer> makeSyntheticPointer(int screenWidth, int screenHeight) {
    // Motion synthesized on a Wayland session's X server moves only that
    // server's pointer, which the compositor never sees as activity.
    if (!waylandSession()) {
        if (auto x11 = XTestPointer::open()) return x11;
    }
    return UinputPointer::open(screenWidth, screenHeight);
}

}  // namespace platform::host
