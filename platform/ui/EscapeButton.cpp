/*
 * Picks the button Escape presses by scanning the buttons in order; the first pressable Escape
 * button wins.
 */
#include "platform/ui/EscapeButton.h"

namespace platform::ui {

namespace {

bool pressable(const Button& button) { return button.isEnabled() && !button.isHiddenOrHasHiddenAncestor(); }

}  // namespace

Button* escapeButton(const std::vector<Button*>& buttons) {
    Button* lone = nullptr;
    size_t pushButtons = 0;
    for (Button* button : buttons) {
        if (button->keyEquivalent() == "\x1b" && pressable(*button)) {
            return button;
        }
        // Push buttons count whether pressable or not, so a hidden second one still blocks the
        // fallback.
        if (button->buttonType() == ButtonType::MomentaryPushIn) {
            ++pushButtons;
            lone = button;
        }
    }
    return pushButtons == 1 && lone->keyEquivalent() == "\r" && pressable(*lone) ? lone : nullptr;
}

}  // namespace platform::ui
