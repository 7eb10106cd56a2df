#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/foundation/Object.h"

namespace platform::ui {

// What a control, menu item or toolbar item sends when it is used: a handler
// that receives the sender, and the name of the operation it stands for (so
// that the wiring of an interface can be inspected; empty when unnamed).
struct Action {
    using Handler = std::function<void(Object* sender)>;

    std::string name;
    Handler handler;

    Action() = default;
    Action(Handler fn, std::string actionName = {}) : name(std::move(actionName)), handler(std::move(fn)) {}

    explicit operator bool() const { return static_cast<bool>(handler); }
    // Runs the handler with the sender; false when there is none.
    bool send(Object* sender) const {
        if (!handler) {
            return false;
        }
        // A copy: the handler may replace the action it belongs to.
        const Handler fn = handler;
        fn(sender);
        return true;
    }
};

}  // namespace platform::ui
