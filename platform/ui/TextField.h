#pragma once

#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Control.h"

namespace platform::ui {

class TextField;
class TextMeasurer;

// Told about the user's edits of a text field, one change at a time.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual void controlTextDidChange(TextField& field) = 0;
};

// A text field: an editable field, or a label when not editable. Its integer
// value is the text's leading integer (0 when it has none).
class TextField : public Control {
public:
    TextField() = default;
    explicit TextField(std::string text) { setStringValue(std::move(text)); }
    // A label: not editable, not bezeled.
    static Ref<TextField> label(std::string text);

    std::string stringValue() const override { return text_; }
    void setStringValue(std::string value) override {
        assignPlainAndAnnounce(text_, attributed_, std::move(value));
    }
    // Setting styled text sets the plain text to its characters.
    const std::optional<AttributedString>& attributedStringValue() const { return attributed_; }
    void setAttributedStringValue(AttributedString value) {
        text_ = value.string();
        assignAndAnnounce(attributed_, std::move(value));
    }

    const std::string& placeholderString() const { return placeholder_; }
    void setPlaceholderString(std::string placeholder) { assignAndAnnounce(placeholder_, std::move(placeholder)); }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { assignAndAnnounce(editable_, editable); }
    bool isBezeled() const { return bezeled_; }
    void setBezeled(bool bezeled) { bezeled_ = bezeled; }
    // A label whose text changes while a person watches (a running count):
    // its digits are drawn at one width and a new text is laid out within
    // the label's frame, not by the whole window. Set before it is shown.
    bool isCounting() const { return counting_; }
    void setCounting(bool counting) { counting_ = counting; }

    TextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

    // Resizes the frame to the text (styled text in its fonts) plus the
    // field's margins.
    void sizeToFit(const TextMeasurer& measurer);
    static constexpr double kHorizontalMargin = 4.0;
    static constexpr double kVerticalMargin = 2.0;

    // The user's paths. typeText: the field's whole text becomes the typed
    // text and the delegate hears of the change; false when the field is
    // disabled or not editable. endEditing: the action is sent.
    bool typeText(std::string text);
    bool endEditing();

private:
    std::string text_;
    std::optional<AttributedString> attributed_;
    std::string placeholder_;
    bool editable_ = true;
    bool bezeled_ = true;
    bool counting_ = false;
    TextFieldDelegate* delegate_ = nullptr;
};

}  // namespace platform::ui
