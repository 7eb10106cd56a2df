/*
 * Declares the stored settings the status menu reads and binds each one to the defaults store in
 * the constructor. The destructor detaches the object from menus, the run loop, notification
 * centres and the General pane's setting so that nothing calls back into it afterwards.
 * setUpStatusItem creates the status bar item and then applies the click mode and length, both of
 * which need that item. styleStatusMenuHeaders gives the two header labels their heading font.
 */
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/PreferenceKeys.h"
#include "core/SettingDeclaration.h"
#include "features/general/GeneralPreferences.h"
#include "interface/status/StatusMenu.h"
#include "platform/Platform.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"

namespace ui = platform::ui;

namespace {

constexpr SettingDeclaration kStatusIconStyle{
    .key = PrefKey::IconStyle, .kind = StoredKind::Number, .savedWithWindow = true};
constexpr CheckboxDeclaration kStatusLowerIconOpacity{{
    .key = PrefKey::LowerIconOpacity, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_appr_lower_opacity"}};
constexpr CheckboxDeclaration kStatusShowSessionTimeInStatusBar{{
    .key = PrefKey::ShowSessionTimeInStatusBar, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_appr_show_time", .helpTopic = 22}};
constexpr SettingDeclaration kStatusStatusBarFontSize{
    .key = PrefKey::StatusBarFontSize, .kind = StoredKind::Number, .savedWithWindow = true};
constexpr SettingDeclaration kStatusStatusBarSessionTimeFormat{
    .key = PrefKey::StatusBarSessionTimeFormat, .kind = StoredKind::Number, .savedWithWindow = true};
constexpr CheckboxDeclaration kStatusShowSecondsInBarTimeRemaining{{
    .key = PrefKey::ShowSecondsInBarTimeRemaining, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_appr_show_seconds"}};
constexpr CheckboxDeclaration kStatusShowSessionDetailsInMenu{{
    .key = PrefKey::ShowSessionDetailsInMenu, .kind = StoredKind::Flag, .number = 1, .savedWithWindow = true,
    .caption = "pref_appr_session_details", .helpTopic = 23}};
// Not written back by a save of the whole window: its default is the locale's
// clock, which a stored copy would freeze; the box stores a person's choice.
constexpr CheckboxDeclaration kStatusUse24HourClock{{
    .key = PrefKey::Use24HourClock, .kind = StoredKind::Flag, .caption = "pref_appr_24_hour_clock"}};
constexpr CheckboxDeclaration kStatusManageStatusItemImagePadding{{
    .key = PrefKey::ManageStatusItemImagePadding, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_appr_image_padding"}};
constexpr SettingDeclaration kStatusStatusItemImagePadding{
    .key = PrefKey::StatusItemImagePadding, .kind = StoredKind::Number, .number = 8, .savedWithWindow = true};
// Has no savedWithWindow flag, so like the 24-hour clock box it is not written back by a
// whole-window save.
constexpr SettingDeclaration kStatusSuppressTriggerSessionPrefsChangeWarning{
    .key = PrefKey::SuppressTriggerSessionPrefsChangeWarning, .kind = StoredKind::Truth};

}  // namespace

// Built once, on the first call. Only the eleven declarations listed here are returned, so a new
// setting must be added both above and to this list.
const SettingDeclarations& StatusMenu::declaredSettings() {
    static const SettingDeclarations all{
        &kStatusIconStyle, &kStatusLowerIconOpacity, &kStatusShowSessionTimeInStatusBar, &kStatusStatusBarFontSize,
        &kStatusStatusBarSessionTimeFormat, &kStatusShowSecondsInBarTimeRemaining, &kStatusShowSessionDetailsInMenu,
        &kStatusUse24HourClock, &kStatusManageStatusItemImagePadding, &kStatusStatusItemImagePadding,
        &kStatusSuppressTriggerSessionPrefsChangeWarning};
    return all;
}

// Checkbox settings also receive the strings source, presumably for their captions. Plain number
// settings get only the defaults store and their key.
StatusMenu::StatusMenu(platform::Platform& platform, DebugConsole& console, StatusMenuSession& session,
                       StatusMenuWindows& windows, const StatusMenuFeatures& features)
    : iconStyle(*platform.defaults, kStatusIconStyle.key),
      titleFormat(*platform.defaults, kStatusStatusBarSessionTimeFormat.key),
      titleFontSize(*platform.defaults, kStatusStatusBarFontSize.key),
      use24HourClock(*platform.defaults, platform.strings.get(), kStatusUse24HourClock),
      lowerIconOpacity(*platform.defaults, platform.strings.get(), kStatusLowerIconOpacity),
      managePadding(*platform.defaults, platform.strings.get(), kStatusManageStatusItemImagePadding),
      padding(*platform.defaults, kStatusStatusItemImagePadding.key),
      showTime(*platform.defaults, platform.strings.get(), kStatusShowSessionTimeInStatusBar),
      showDetails(*platform.defaults, platform.strings.get(), kStatusShowSessionDetailsInMenu),
      showSeconds(*platform.defaults, platform.strings.get(), kStatusShowSecondsInBarTimeRemaining),
      platform_(platform),
      console_(console),
      session_(session),
      windows_(windows),
      features_(features) {}

// A menu still open when this object goes must not report its closing to it,
// nor may a disable-Triggers question still waiting be asked, nor the panel's
// notices reach it.
StatusMenu::~StatusMenu() {
    // A delegate is cleared only when it is this object, so a menu already handed to another
    // delegate keeps it.
    for (const auto& menu : {statusMenu, pAppr_IconStyle ? pAppr_IconStyle->menu() : nullptr}) {
        if (menu && menu->delegate() == this) {
            menu->setDelegate(nullptr);
        }
    }
    // Zero means nothing is waiting, since askToDisableTriggersSoon resets the handle to 0 once
    // the question fires.
    if (pendingTriggersQuestion != 0 && platform_.runLoop) {
        platform_.runLoop->cancelPerform(pendingTriggersQuestion);
    }
    if (platform_.localCenter) {
        for (const uint64_t observation : pictureTitleObservations_) {
            platform_.localCenter->removeObserver(observation);
        }
    }
    // The General pane's settings outlive this object.
    if (clickSettingObservation_ != 0) {
        // Zero means no observation was registered, so there is nothing to remove.
        features_.general.statusItemClick.unobserve(clickSettingObservation_);
    }
    if (quickPreferencesObservation_ != 0 && platform_.defaults) {
        platform_.defaults->removeChangeObserver(quickPreferencesObservation_);
    }
}

// The item must exist before the click mode and length are applied, because both of those return
// early when there is no status item.
void StatusMenu::setUpStatusItem() {
    statusItem = platform_.application->statusBar().statusItemWithLength(ui::StatusItem::VariableLength);
    // The button names no target: its action ends at this object, which the
    // controller (the application's delegate) holds.
    restoreStatusItemClickMode();
    setStatusBarItemLength(nullptr);
}

// Labels that are not yet created are skipped. When there is no strings source, the raw key is
// shown instead of localized text.
void StatusMenu::styleStatusMenuHeaders() {
    const std::pair<platform::Ref<ui::TextField>, std::string_view> headers[] = {
        {currentSessionMI_Title, "csdv_lbl_title"},
        {startNewSession_MI, "statbar_mi_start_new_session"},
    };
    for (const auto& [label, key] : headers) {
        if (label) {
            const std::string text = platform_.strings ? platform_.strings->localized(key) : std::string(key);
            label->setAttributedStringValue(ui::AttributedString(
                text, ui::TextAttributes::ofFont(ui::Font::system(14.0, ui::FontWeight::Semibold))));
        }
    }
}
