/*
 * Declares the General pane's stored preferences as constant declarations and builds the settings
 * and check boxes from them against one preference store. bindControls ties the Dock-icon box and
 * the three pop-ups to their settings, and repairStoredChoices works on those same pop-ups to
 * bring stored positions into range and move the older click choice to its successor. The other
 * methods each keep one control in step: the edit button and the custom item's title follow the
 * default duration, and the launch-at-login box follows the desktop's login items through
 * loginItems.
 */
#include "features/general/GeneralPreferences.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/DurationChoices.h"
#include "core/PreferenceKeys.h"
#include "core/SessionStartCode.h"
#include "core/SettingDeclaration.h"
#include "core/StoredPosition.h"
#include "platform/Platform.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopUpButton.h"

namespace ui = platform::ui;

namespace {

// Versions before 4.1 stored a click choice at the position the current
// third choice took over.
constexpr int64_t kStatusClickLegacy = 1;
// repairStoredChoices compares values only, so a stored 1 becomes 2 each time it runs.
constexpr int64_t kStatusClickRepaired = 2;

}  // namespace

namespace {

// Check-box declarations carry a caption key and, for some, a help topic; the plain
// SettingDeclarations below back pop-ups or stored numbers.
constexpr CheckboxDeclaration kGeneralStartSessionAtLaunch{{
    .key = PrefKey::StartSessionAtLaunch, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_gen_session_at_launch", .helpTopic = 2}};
constexpr CheckboxDeclaration kGeneralStartSessionOnWake{{
    .key = PrefKey::StartSessionOnWake, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_gen_session_on_wake"}};
constexpr SettingDeclaration kGeneralDefaultDuration{
    .key = PrefKey::DefaultDuration, .kind = StoredKind::Number, .savedWithWindow = true};
constexpr SettingDeclaration kGeneralSessionEndTimeCalculation{
    .key = PrefKey::SessionEndTimeCalculation, .kind = StoredKind::Number, .savedWithWindow = true};
// The custom hours, minutes and seconds are the only declarations here without savedWithWindow.
constexpr SettingDeclaration kGeneralCustomDefaultHours{.key = PrefKey::CustomDefaultHours, .kind = StoredKind::Number};
constexpr SettingDeclaration kGeneralCustomDefaultMinutes{
    .key = PrefKey::CustomDefaultMinutes, .kind = StoredKind::Number};
constexpr SettingDeclaration kGeneralCustomDefaultSeconds{
    .key = PrefKey::CustomDefaultSeconds, .kind = StoredKind::Number};
constexpr CheckboxDeclaration kGeneralAllowDisplaySleep{{
    .key = PrefKey::AllowDisplaySleep, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_gen_allow_display_sleep", .helpTopic = 6}};
constexpr CheckboxDeclaration kGeneralEndSessionsWhenUserSwitches{{
    .key = PrefKey::EndSessionsWhenUserSwitches, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_gen_end_on_user_switch", .helpTopic = 8}};
constexpr CheckboxDeclaration kGeneralEndSessionsOnForcedSleep{{
    .key = PrefKey::EndSessionsOnForcedSleep, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_gen_end_on_forced_sleep", .helpTopic = 44}};
constexpr SettingDeclaration kGeneralStatusItemClick{
    .key = PrefKey::StatusItemClick, .kind = StoredKind::Number, .savedWithWindow = true};
// The only declaration here with a number default: 1, which bindControls shows as the box being
// On.
constexpr SettingDeclaration kGeneralHideDockIcon{
    .key = PrefKey::HideDockIcon, .kind = StoredKind::Number, .number = 1, .savedWithWindow = true};
constexpr CheckboxDeclaration kGeneralReduceMotion{{
    .key = PrefKey::ReduceMotion, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_gen_reduce_motion"}};

}  // namespace

const SettingDeclarations& GeneralPreferences::declaredSettings() {
    // Built once on the first call; the pointers refer to the namespace-scope constants, which
    // live as long as the program.
    static const SettingDeclarations all{
        &kGeneralStartSessionAtLaunch, &kGeneralStartSessionOnWake, &kGeneralDefaultDuration,
        &kGeneralSessionEndTimeCalculation, &kGeneralCustomDefaultHours, &kGeneralCustomDefaultMinutes,
        &kGeneralCustomDefaultSeconds, &kGeneralAllowDisplaySleep, &kGeneralEndSessionsWhenUserSwitches,
        &kGeneralEndSessionsOnForcedSleep, &kGeneralStatusItemClick, &kGeneralHideDockIcon, &kGeneralReduceMotion};
    return all;
}

// Check boxes also take the localized strings for their captions; plain settings need only their
// key. The list follows the header's member order, and controls, initialized after these members,
// takes references to their boxes.
GeneralPreferences::GeneralPreferences(platform::Platform& platform, platform::UserDefaults& store)
    : allowDisplaySleep(store, platform.strings.get(), kGeneralAllowDisplaySleep),
      startAtLaunch(store, platform.strings.get(), kGeneralStartSessionAtLaunch),
      startOnWake(store, platform.strings.get(), kGeneralStartSessionOnWake),
      endOnUserSwitch(store, platform.strings.get(), kGeneralEndSessionsWhenUserSwitches),
      endOnForcedSleep(store, platform.strings.get(), kGeneralEndSessionsOnForcedSleep),
      reduceMotion(store, platform.strings.get(), kGeneralReduceMotion),
      hideDockIcon(store, kGeneralHideDockIcon.key),
      statusItemClick(store, kGeneralStatusItemClick.key),
      defaultDuration(store, kGeneralDefaultDuration.key),
      endTimeCalculation(store, kGeneralSessionEndTimeCalculation.key),
      platform_(platform),
      store_(store) {}

// Turns the stored pop-up position into seconds or a start code through durationAtPosition.
std::int64_t GeneralPreferences::defaultSessionDuration() const { return durationAtPosition(defaultDuration.get()); }

void GeneralPreferences::bindControls() {
    // The Dock-icon box maps its three states onto the stored number: a negative number shows
    // Mixed, a positive one On, zero Off; a click stores the box's state as read.
    bindings_.emplace_back(
        controls.hideDockIcon, hideDockIcon,
        std::function<std::int64_t(const ui::Button&)>([](const ui::Button& box) { return box.state(); }),
        std::function<void(ui::Button&, const std::int64_t&)>([](ui::Button& box, const std::int64_t& state) {
            box.setState(state < 0   ? ui::ControlState::Mixed
                         : state > 0 ? ui::ControlState::On
                                     : ui::ControlState::Off);
        }));
    // Each pop-up's selected index is bound to its setting; bindings_ holds every binding as long
    // as this object lives.
    for (auto [popUp, setting] : {std::pair{&controls.statusItemClick, &statusItemClick},
                                  std::pair{&controls.defaultDuration, &defaultDuration},
                                  std::pair{&controls.endTimeCalculation, &endTimeCalculation}}) {
        bindings_.push_back(ui::bindSelectedIndex(*popUp, *setting));
    }
}

void GeneralPreferences::repairStoredChoices() {
    for (auto [popUp, setting] : {std::pair{&controls.statusItemClick, &statusItemClick},
                                  std::pair{&controls.defaultDuration, &defaultDuration},
                                  std::pair{&controls.endTimeCalculation, &endTimeCalculation}}) {
        // Runs before the legacy check below, so that check sees the value after its position was
        // repaired.
        repairStoredPosition(*popUp, *setting, store_, *platform_.log, EmptyChoice::FirstItem);
    }
    if (statusItemClick.get() == kStatusClickLegacy) {
        platform_.log->write("Applying fix for status item click issue introduced with v4.1");
        statusItemClick.set(kStatusClickRepaired);
    }
}

void GeneralPreferences::showEditButton() {
    if (controls.editDefaultDuration) {
        // Hidden unless the default duration resolves to the custom start code; with no button
        // nothing happens.
        controls.editDefaultDuration->setHidden(defaultSessionDuration() != SessionStartCustomDefault);
    }
}

void GeneralPreferences::retitleCustomDuration() {
    const auto& popUp = controls.defaultDuration;
    // A missing pop-up and a pop-up without the custom-tagged item both end the call.
    const auto item = popUp ? popUp->menu()->itemWithTag(SessionStartCustomDefault) : nullptr;
    if (!item) {
        return;
    }
    // Without localized strings the key itself is used as the text.
    const auto text = [this](std::string_view key) {
        return platform_.strings ? platform_.strings->localized(key) : std::string(key);
    };
    // Label, hours, hour mark, minutes, minute mark: stored hours 1 and minutes 30 give "<label>
    // 1<h> 30<m>". Stored seconds do not appear.
    item->setTitle(platform::format(
        "%@ %li%@ %li%@",
        {text("gen_use_other_time_colon"), store_.integerForKey(PrefKey::CustomDefaultHours),
         text("duration_abbrv_hours_h"), store_.integerForKey(PrefKey::CustomDefaultMinutes),
         text("duration_abbrv_minutes_m")}));
}

void GeneralPreferences::launchAtLoginChosen() {
    const auto& box = controls.launchAtLogin;
    if (!box || !loginItems) {
        return;
    }
    // When the desktop refuses the change, the box is reset to what the desktop holds, undoing the
    // click.
    if (!loginItems->setStartsAtLogin(box->state() == ui::ControlState::On)) {
        showLaunchAtLogin();
    }
}

void GeneralPreferences::showLaunchAtLogin() {
    if (controls.launchAtLogin && loginItems) {
        // Asks the desktop on each call, so the box shows a change made outside the program.
        controls.launchAtLogin->setState(loginItems->startsAtLogin() ? ui::ControlState::On : ui::ControlState::Off);
    }
}
