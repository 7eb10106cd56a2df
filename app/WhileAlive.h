#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "app/ControllerParts.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Alert.h"

// Wraps an operation for a later run (a delayed send, a callback of the
// system) so that it reaches the controller only while it still exists.
template <class Controller, class Fn>
auto whileAlive(Controller& app, Fn fn) {
    return [weak = std::weak_ptr<platform::Object>(app.weak_from_this()), fn = std::move(fn)](auto&&...) {
        if (auto self = weak.lock()) {
            fn(static_cast<Controller&>(*self));
        }
    };
}

// Shows the alert as a sheet of the preferences window; its reply runs only
// while the controller exists.
inline void showPreferencesSheet(ControllerParts& app, const std::shared_ptr<platform::ui::Alert>& alert,
                                 std::function<void(int64_t response)> reply) {
    const std::weak_ptr<platform::Object> controller = app.weak_from_this();
    alert->beginSheetModal(app.prefs().prefsWindow, [controller, reply = std::move(reply)](int64_t response) {
        if (controller.lock()) {
            reply(response);
        }
    });
}
