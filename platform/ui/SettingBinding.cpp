/*
 * Builds SettingBindings for common controls by giving the template constructor two lambdas. The
 * read lambda turns the control's state into the setting's value, and the show lambda puts the
 * setting's value into the control. Each returned binding stays live until it is destroyed or
 * unbound.
 */
#include "platform/ui/SettingBinding.h"

namespace platform::ui {

SettingBinding bindCheckbox(const Ref<Button>& box, Setting<bool>& setting) {
    return SettingBinding(
        box, setting, std::function<bool(const Button&)>([](const Button& b) { return b.state() != ControlState::Off; }),
        std::function<void(Button&, const bool&)>(
            [](Button& b, const bool& on) { b.setState(on ? ControlState::On : ControlState::Off); }));
}

SettingBinding bindSelectedTag(const Ref<PopUpButton>& popUp, Setting<std::int64_t>& setting) {
    return SettingBinding(
        popUp, setting, std::function<std::int64_t(const PopUpButton&)>([](const PopUpButton& p) { return p.selectedTag(); }),
        std::function<void(PopUpButton&, const std::int64_t&)>(
            [](PopUpButton& p, const std::int64_t& tag) { p.selectItemWithTag(tag); }));
}

SettingBinding bindSelectedIndex(const Ref<PopUpButton>& popUp, Setting<std::int64_t>& setting) {
    // Works like bindSelectedTag but stores the item's position instead of its tag, so reordering
    // the items changes which item a stored value selects.
    return SettingBinding(popUp, setting,
                          std::function<std::int64_t(const PopUpButton&)>(
                              [](const PopUpButton& p) { return p.indexOfSelectedItem(); }),
                          std::function<void(PopUpButton&, const std::int64_t&)>(
                              [](PopUpButton& p, const std::int64_t& index) { p.selectItemAtIndex(index); }));
}

SettingBinding bindWholeNumber(const Ref<Control>& control, Setting<std::int64_t>& setting) {
    // Goes through the control's own integerValue and setIntegerValue, so rounding and range come
    // from the control: a Slider stores 2.9 as 2 and clamps the setting's value to its range.
    return SettingBinding(
        control, setting,
        std::function<std::int64_t(const Control&)>([](const Control& c) { return c.integerValue(); }),
        std::function<void(Control&, const std::int64_t&)>([](Control& c, const std::int64_t& n) { c.setIntegerValue(n); }));
}

SettingBinding bindText(const Ref<Control>& control, Setting<std::string>& setting) {
    // The text goes through stringValue and setStringValue, so how the text is parsed is up to the
    // control.
    return SettingBinding(
        control, setting, std::function<std::string(const Control&)>([](const Control& c) { return c.stringValue(); }),
        std::function<void(Control&, const std::string&)>([](Control& c, const std::string& text) { c.setStringValue(text); }));
}

}  // namespace platform::ui
