#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/TextField.h"

// Reads of the preference controls at the moment a feature acts. A control
// the interface has not made reads as off / nothing selected, so a missing
// outlet never stops an operation.

inline int checkboxState(const platform::Ref<platform::ui::Button>& box) {
    return box ? box->state() : platform::ui::ControlState::Off;
}

// State exactly 1 ("on" in the strict sense some features test).
inline bool isTicked(const platform::Ref<platform::ui::Button>& box) {
    return checkboxState(box) == platform::ui::ControlState::On;
}

// Any state but off.
inline bool isNotOff(const platform::Ref<platform::ui::Button>& box) {
    return checkboxState(box) != platform::ui::ControlState::Off;
}

inline std::string textOf(const platform::Ref<platform::ui::TextField>& field) {
    return field ? field->stringValue() : std::string();
}

// The matching write: ticks or unticks a box that was made.
inline void setTicked(const platform::Ref<platform::ui::Button>& box, bool on) {
    if (box) {
        box->setState(on ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
    }
}

inline std::string selectedTitle(const platform::Ref<platform::ui::PopUpButton>& popUp) {
    return popUp ? popUp->titleOfSelectedItem() : std::string();
}

inline int64_t selectedIndexOf(const platform::Ref<platform::ui::PopUpButton>& popUp) {
    return popUp ? popUp->indexOfSelectedItem() : -1;
}

// Whether the sender is that very outlet (identity, as senders are compared).
template <class T>
bool isSender(const platform::Object* sender, const platform::Ref<T>& outlet) {
    return sender != nullptr && outlet && sender == static_cast<const platform::Object*>(outlet.get());
}
