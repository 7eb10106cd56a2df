#pragma once

#include <string>
#include <variant>

#include "platform/foundation/Value.h"

namespace platform::ui {

// Animations are recorded, not played: the headless interface applies the
// final values at once and keeps what was asked, so that tests can check it
// and a front end can play it.

// A property moving from one value to another over a duration.
struct PropertyAnimation {
    std::string keyPath;
    Value from;
    Value to;
    double duration = 0.25;
};

// A damped spring on a property: a keyframe animation that oscillates from
// `from` to `to` like a mass on a spring. Additive animations offset the
// property from its current value.
struct SpringAnimation {
    std::string keyPath;
    double from = 0.0;
    double to = 0.0;
    double mass = 1.0;
    double damping = 10.0;
    double stiffness = 100.0;
    double initialVelocity = 0.0;
    bool additive = false;

    // The first multiple of 0.1 s at which the envelope of the oscillation,
    // e^(-damping / (2 mass) t), falls below epsilon; at most 60 s, and 0 for
    // a spring that cannot settle (mass or damping not positive).
    double settlingDuration(double epsilon = 0.03) const;
};

// A change of a view's contents shown as one picture turning into another.
struct Transition {
    std::string type;     // e.g. "flip", "fade"
    std::string subtype;  // e.g. "fromTop"
    std::string timing = "easeInEaseOut";
    bool fillsForwards = false;
    bool removedOnCompletion = true;
    double duration = 0.25;
};

using Animation = std::variant<PropertyAnimation, SpringAnimation, Transition>;

}  // namespace platform::ui
