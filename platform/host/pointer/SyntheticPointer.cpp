#include "platform/host/pointer/SyntheticPointer.h"

#include "platform/host/pointer/UinputPointer.h"
#include "platform/host/pointer/XTestPointer.h"

namespace platform::host {

std::unique_ptr<SyntheticPointer> makeSyntheticPointer(int screenWidth, int screenHeight) {
    if (auto x11 = XTestPointer::open()) return x11;
    return UinputPointer::open(screenWidth, screenHeight);
}

}  // namespace platform::host
