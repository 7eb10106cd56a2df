/*
 * Steps time in 0.1 s until the spring's decay envelope drops below epsilon. With mass 1, damping
 * 10 and epsilon 0.03, e^(-5t) first falls below it at 0.8 s.
 */
#include "platform/ui/Animation.h"

#include <cmath>

namespace platform::ui {

double SpringAnimation::settlingDuration(double epsilon) const {
    // The negated tests also reject NaN.
    if (!(mass > 0.0) || !(damping > 0.0) || !(epsilon > 0.0)) {
        return 0.0;
    }
    const double decay = damping / (2.0 * mass);
    for (int tenths = 1; tenths <= 600; ++tenths) {
        const double t = tenths / 10.0;
        if (std::exp(-decay * t) < epsilon) {
            return t;
        }
    }
    return 60.0;
}

}  // namespace platform::ui
