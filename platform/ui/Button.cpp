/*
 * Makes buttons of a given type and keeps their on, off or mixed state. A click on an enabled
 * button toggles that state where the type toggles, then sends the action if the releasing event
 * type is in the send mask.
 */
#include "platform/ui/Button.h"

namespace platform::ui {

Button::Button(std::string title, ButtonType type) : type_(type), title_(std::move(title)) {}

Ref<Button> Button::checkbox(std::string title) {
    return std::make_shared<Button>(std::move(title), ButtonType::Switch);
}

Ref<Button> Button::push(std::string title) {
    return std::make_shared<Button>(std::move(title), ButtonType::MomentaryPushIn);
}

bool Button::togglesState() const {
    switch (type_) {
        case ButtonType::PushOnPushOff:
        case ButtonType::Toggle:
        case ButtonType::Switch:
        case ButtonType::Radio:
        case ButtonType::OnOff:
            return true;
        default:
            return false;
    }
}

void Button::setState(int state) {
    int value = state;
    // Any negative state means mixed when mixed is allowed and on otherwise, and any positive
    // state means on, so 5 is stored as On.
    if (state < 0) {
        value = allowsMixed_ ? ControlState::Mixed : ControlState::On;
    } else if (state > 0) {
        value = ControlState::On;
    }
    const bool changed = value != state_.get();
    state_.set(value);
    if (changed) announceChange();
}

bool Button::click(EventType releasedWith) {
    if (!isEnabled()) {
        return false;
    }
    if (togglesState()) {
        // A radio button only turns on when clicked. Any other toggling type flips, and a mixed
        // state goes to on.
        if (type_ == ButtonType::Radio) {
            setState(ControlState::On);
        } else {
            setState(state() == ControlState::On ? ControlState::Off : ControlState::On);
        }
    }
    clicked(releasedWith);
    return true;
}

void Button::clicked(EventType releasedWith) {
    if ((sendActionMask_ & EventMask::of(releasedWith)) != 0) {
        sendAction();
    }
}

}  // namespace platform::ui
