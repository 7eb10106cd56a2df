#pragma once

#include <vector>

#include "platform/ui/Button.h"

namespace platform::ui {

// The button Escape presses among a dialog's buttons (an alert's, a sheet's):
// the shown, enabled one whose key equivalent is Escape; else, where the
// dialog has one push button only and it is its Return button, that one
// (shown and enabled): with nothing to cancel, it ends the dialog. Null where Escape answers
// nothing (several buttons, none of them Escape's). A close asked by the
// window manager is taken as this same Escape.
Button* escapeButton(const std::vector<Button*>& buttons);

}  // namespace platform::ui
