// The custom-duration sheet of the preferences window: the stored custom
// duration of the default-duration pop-up or of the start-session hotkey,
// whichever opened it; at least one minute.

#include "app/AppDelegate.h"
#include "app/DebugTrace.h"
#include "app/PreferenceKeys.h"
#include "app/SessionStartCode.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Whether hours and minutes come to less than a minute; a sum past the
// integer range is long enough.
bool shorterThanAMinute(int64_t hours, int64_t minutes) {
    int64_t hourMinutes = 0;
    int64_t total = 0;
    if (__builtin_mul_overflow(hours, int64_t{60}, &hourMinutes)) {
        return hours < 0;
    }
    if (__builtin_add_overflow(hourMinutes, minutes, &total)) {
        return minutes < 0;
    }
    return total <= 0;
}
}  // namespace

void AppDelegate::editDefaultDuration(platform::Object* sender) {
    DebugScope scope(*this, "editDefaultDuration");
    if (!defaults || !pGen_DD_hrs || !pGen_DD_mins) {
        return;
    }
    // The sheet edits the duration of the pop-up that opened it, wherever
    // that pop-up is shown; saving writes the same keys.
    durationSheetForHotkey =
        sender != nullptr && (sender == hotK_StartSessDur.get() || sender == hotK_SessDur_Edit.get());
    const bool hotkey = durationSheetForHotkey;
    const int64_t hours = defaults->integerForKey(hotkey ? PrefKey::CustomHotkeyHours : PrefKey::CustomDefaultHours);
    const int64_t minutes =
        defaults->integerForKey(hotkey ? PrefKey::CustomHotkeyMinutes : PrefKey::CustomDefaultMinutes);
    pGen_DD_hrs->setStringValue(platform::format("%li", {hours}));
    pGen_DD_mins->setStringValue(platform::format("%li", {minutes}));
    endAnySheet(this);
    if (prefsWindow && pGen_DD_Other) {
        // Nothing is done when the sheet ends: the OK button saved already.
        prefsWindow->beginSheet(pGen_DD_Other);
    }
}

void AppDelegate::saveDefaultDuration(platform::Object*) {
    DebugScope scope(*this, "saveDefaultDuration");
    endAnySheet(this);
    if (!defaults || !pGen_DD_hrs || !pGen_DD_mins) {
        return;
    }
    // The numbers count, not the texts: "00" or an empty field are no minute either.
    if (shorterThanAMinute(pGen_DD_hrs->integerValue(), pGen_DD_mins->integerValue())) {
        pGen_DD_mins->setStringValue("1");
        pGen_DD_hrs->setStringValue("0");
        KorvAlert::displayAlert(platform_, platform_.strings->localized("alert_dd_less_one_min_title"),
                                platform_.strings->localized("alert_dd_less_one_min_body"));
    }

    defaults->setString(durationSheetForHotkey ? PrefKey::CustomHotkeyHours : PrefKey::CustomDefaultHours,
                        pGen_DD_hrs->stringValue());
    defaults->setString(durationSheetForHotkey ? PrefKey::CustomHotkeyMinutes : PrefKey::CustomDefaultMinutes,
                        pGen_DD_mins->stringValue());

    if (pGen_DD_Edit && pGen_DefaultDuration && pGen_DefaultDuration->selectedTag() != SessionStartCustomDefault) {
        pGen_DD_Edit->setHidden(true);
    }
    if (hotK_SessDur_Edit && hotK_StartSessDur && hotK_StartSessDur->selectedTag() != SessionStartCustomDefault) {
        hotK_SessDur_Edit->setHidden(true);
    }

    if (defaults->integerForKey(PrefKey::CustomDefaultHours) != 0 ||
        defaults->integerForKey(PrefKey::CustomDefaultMinutes) != 0) {
        retitleCustomDefaultDurationItem();
    }
    endAnySheet(this);
}
