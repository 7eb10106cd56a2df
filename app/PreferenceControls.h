#pragma once

#include <array>
#include <string_view>

#include "app/AppDelegate.h"
#include "app/PreferenceKeys.h"

// Which control of the preferences window holds which stored key, for the
// controls that are loaded and saved alike. The entries do not depend on one
// another and may be walked in any order.

template <class Control>
struct HeldPreference {
    std::string_view key;
    platform::Ref<Control> AppDelegate::*control;
};

using PopUpPreference = HeldPreference<platform::ui::PopUpButton>;
using CheckboxPreference = HeldPreference<platform::ui::Button>;
using SliderPreference = HeldPreference<platform::ui::Slider>;

// Pop-ups whose stored value is the selected item's position.
inline constexpr auto kPositionPopUpPreferences = std::to_array<PopUpPreference>({
    {PrefKey::IconStyle, &AppDelegate::pAppr_IconStyle},
    {PrefKey::StatusBarSessionTimeFormat, &AppDelegate::pAppr_StatusTitleFormat},
    {PrefKey::StatusBarFontSize, &AppDelegate::pAppr_statusTitleFontSz},
});

// Checkboxes whose stored value is the state, 0 or 1.
inline constexpr auto kCheckboxPreferences = std::to_array<CheckboxPreference>({
    {PrefKey::Use24HourClock, &AppDelegate::pAppr_Use24Clock},
    {PrefKey::EnableTriggers, &AppDelegate::globalEnableTriggers},
    {PrefKey::LowerIconOpacity, &AppDelegate::pAppr_LowIconOpac},
    {PrefKey::ManageStatusItemImagePadding, &AppDelegate::pAppr_StatusItemPad},
    {PrefKey::ShowSessionTimeInStatusBar, &AppDelegate::pAppr_ShowTimeBar},
    {PrefKey::ShowSessionDetailsInMenu, &AppDelegate::pAppr_ShowSessDetails},
    {PrefKey::ShowSecondsInBarTimeRemaining, &AppDelegate::pAppr_StatusTitleInclSecs},
    {PrefKey::EndSessionsOnForcedSleep, &AppDelegate::pSess_EndSessOnFrcSlp},
});

// Sliders whose stored value is the slider's value as a whole number.
inline constexpr auto kSliderPreferences = std::to_array<SliderPreference>({
    {PrefKey::StatusItemImagePadding, &AppDelegate::pAppr_StatusItemPadSldr},
});
