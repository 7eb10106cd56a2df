/*
 * Turns a lid state's observer callbacks into clamshell messages for the subscribed handler, with
 * a closed lid sent as 1 and an open one as 0.
 */
#include "platform/host/lid/LidStateMessages.h"

#include <utility>

namespace platform::host {

bool LidStateMessages::subscribe(Handler handler) {
    if (!handler) {
        return false;
    }
    lid_.setObserver([handler = std::move(handler)](bool closed) {
        handler(system::kClamshellStateChangeMessage, closed ? 1u : 0u);
    });
    return true;
}

}  // namespace platform::host
