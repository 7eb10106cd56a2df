#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Action.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace platform::ui {

// A view the user acts on: enabled or not, a tag, a value readable as text,
// integer or real number, and an action sent with the control as sender.
//
// Setting a value from code never sends the action; the user's paths (a
// click, a choice, typing) do, and only while the control is enabled.
class Control : public View {
public:
    using View::View;

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { assignAndAnnounce(enabled_, enabled); }
    int64_t tag() const { return tag_; }
    void setTag(int64_t tag) { tag_ = tag; }
    const Font& font() const { return font_; }
    void setFont(Font font) { font_ = std::move(font); }

    // The value. The base control keeps a text; the numeric forms read its
    // leading number (0 when it has none) and set its decimal form.
    virtual std::string stringValue() const { return string_; }
    virtual void setStringValue(std::string value) { assignAndAnnounce(string_, std::move(value)); }
    virtual int64_t integerValue() const;
    virtual void setIntegerValue(int64_t value);
    virtual double doubleValue() const;
    virtual void setDoubleValue(double value);

    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }
    void setAction(Action::Handler handler, std::string name = {}) {
        action_ = Action(std::move(handler), std::move(name));
    }
    // Sends the action with this control as sender, whether enabled or not
    // (code asking for it); false when there is no action. The value
    // observers run first, also when there is no action.
    bool sendAction();

    // Runs the observer each time the control sends its action, that is each
    // time a person (or code acting for one) chose its value; settings bound
    // to the control take the value here, before the action reads them.
    // Answers an id for removeValueObserver (never 0).
    using ValueObserver = std::function<void(Control& control)>;
    uint64_t addValueObserver(ValueObserver observer);
    void removeValueObserver(uint64_t id);

    // Leading integer of a text: optional blanks, a sign, digits; 0 when none.
    static int64_t leadingInteger(std::string_view text);
    static double leadingNumber(std::string_view text);

private:
    bool enabled_ = true;
    int64_t tag_ = 0;
    Font font_;
    std::string string_;
    Action action_;
    std::vector<std::pair<uint64_t, ValueObserver>> valueObservers_;
    uint64_t nextValueObserverId_ = 1;
};

}  // namespace platform::ui
