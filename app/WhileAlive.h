#pragma once

#include <memory>
#include <utility>

#include "app/AppDelegate.h"

// Wraps an operation for a later run (a delayed send, a callback of the
// system) so that it reaches the controller only while it still exists.
template <class Fn>
auto whileAlive(AppDelegate& app, Fn fn) {
    return [weak = std::weak_ptr<platform::Object>(app.weak_from_this()), fn = std::move(fn)](auto&&...) {
        if (auto self = weak.lock()) {
            fn(static_cast<AppDelegate&>(*self));
        }
    };
}
