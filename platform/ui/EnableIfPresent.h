#pragma once

#include "platform/foundation/Object.h"
#include "platform/ui/Control.h"

namespace platform::ui {

// Enables or disables a control that may not have been made (nothing then).
inline void enableIfPresent(const Ref<Control>& control, bool enabled) {
    if (control) {
        control->setEnabled(enabled);
    }
}

}  // namespace platform::ui
