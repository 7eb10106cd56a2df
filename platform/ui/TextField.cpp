/*
 * Makes labels and carries out the user's edits of a text field. Typing replaces the text and
 * tells the delegate, and ending an edit sends the action. Both refuse a disabled or read-only
 * field.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/TextMeasurer.h"

namespace platform::ui {

Ref<TextField> TextField::label(std::string text) {
    auto field = std::make_shared<TextField>(std::move(text));
    field->setEditable(false);
    field->setBezeled(false);
    return field;
}

void TextField::sizeToFit(const TextMeasurer& measurer) {
    // Styled text is measured when it is set, otherwise the plain text is; a 50 by 14 text gives a
    // 58 by 18 frame.
    const graphics::Size text = attributed_ ? measurer.measure(*attributed_, font()) : measurer.measure(text_, font());
    setFrameSize({text.width + 2 * kHorizontalMargin, text.height + 2 * kVerticalMargin});
}

bool TextField::typeText(std::string text) {
    if (!isEnabled() || !editable_) {
        return false;
    }
    setStringValue(std::move(text));
    // The delegate hears of the change only after the new text is stored.
    if (delegate_ != nullptr) {
        delegate_->controlTextDidChange(*this);
    }
    return true;
}

bool TextField::endEditing() {
    if (!isEnabled() || !editable_) {
        return false;
    }
    sendAction();
    return true;
}

}  // namespace platform::ui
