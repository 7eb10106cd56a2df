#pragma once

#include <array>
#include <string_view>

#include "app/AppDelegate.h"
#include "app/PreferenceKeys.h"

// Which control of the preferences window holds which stored key, for the
// controls that are loaded and saved alike. The entries do not depend on one
// another and may be walked in any order.

// The control of a stored key: a field of the controller or of the status
// menu (the Appearance pane's controls); control(app) is the field.
template <class Control>
class HeldControl {
public:
    constexpr HeldControl(platform::Ref<Control> AppDelegate::*onController) : onController_(onController) {}
    constexpr HeldControl(platform::Ref<Control> StatusMenu::*onStatusMenu) : onStatusMenu_(onStatusMenu) {}

    platform::Ref<Control>& operator()(AppDelegate& app) const {
        return onController_ != nullptr ? app.*onController_ : app.status().*onStatusMenu_;
    }

private:
    platform::Ref<Control> AppDelegate::*onController_ = nullptr;
    platform::Ref<Control> StatusMenu::*onStatusMenu_ = nullptr;
};

template <class Control>
struct HeldPreference {
    std::string_view key;
    HeldControl<Control> control;
};

using PopUpPreference = HeldPreference<platform::ui::PopUpButton>;
using CheckboxPreference = HeldPreference<platform::ui::Button>;
using SliderPreference = HeldPreference<platform::ui::Slider>;

// Pop-ups whose stored value is the selected item's position.
inline constexpr auto kPositionPopUpPreferences = std::to_array<PopUpPreference>({
    {PrefKey::IconStyle, &StatusMenu::pAppr_IconStyle},
    {PrefKey::StatusBarSessionTimeFormat, &StatusMenu::pAppr_StatusTitleFormat},
    {PrefKey::StatusBarFontSize, &StatusMenu::pAppr_statusTitleFontSz},
});

// Checkboxes whose stored value is the state, 0 or 1.
inline constexpr auto kCheckboxPreferences = std::to_array<CheckboxPreference>({
    {PrefKey::Use24HourClock, &StatusMenu::pAppr_Use24Clock},
    {PrefKey::EnableTriggers, &AppDelegate::globalEnableTriggers},
    {PrefKey::LowerIconOpacity, &StatusMenu::pAppr_LowIconOpac},
    {PrefKey::ManageStatusItemImagePadding, &StatusMenu::pAppr_StatusItemPad},
    {PrefKey::ShowSessionTimeInStatusBar, &StatusMenu::pAppr_ShowTimeBar},
    {PrefKey::ShowSessionDetailsInMenu, &StatusMenu::pAppr_ShowSessDetails},
    {PrefKey::ShowSecondsInBarTimeRemaining, &StatusMenu::pAppr_StatusTitleInclSecs},
    {PrefKey::EndSessionsOnForcedSleep, &AppDelegate::pSess_EndSessOnFrcSlp},
});

// Sliders whose stored value is the slider's value as a whole number.
inline constexpr auto kSliderPreferences = std::to_array<SliderPreference>({
    {PrefKey::StatusItemImagePadding, &StatusMenu::pAppr_StatusItemPadSldr},
});
