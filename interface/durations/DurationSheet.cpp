// The custom-duration sheet of the preferences window.

#include "interface/durations/DurationSheet.h"

#include <cstdint>
#include <memory>

#include "core/PreferenceKeys.h"
#include "interface/InterfaceBuilder.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/Platform.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;
using platform::graphics::Rect;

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

DurationSheet::DurationSheet(platform::Platform& platform, const InterfaceBuilder& b)
    : sheet(std::make_shared<ui::Window>(*platform.application, Rect{0, 0, 260, 110}, ui::WindowStyle::Titled)),
      hours(std::make_shared<ui::TextField>()),
      minutes(std::make_shared<ui::TextField>()),
      okButton(ui::Button::push(b.text("alert_ok_button_title"))),
      platform_(platform) {
    // Return saves, and so does Escape: a sheet with one button has nothing to cancel.
    okButton->setKeyEquivalent("\r");
    for (const platform::Ref<ui::View>& view : {platform::Ref<ui::View>(hours), platform::Ref<ui::View>(minutes),
                                                platform::Ref<ui::View>(okButton)}) {
        sheet->contentView()->addSubview(view);
    }
}

void DurationSheet::fill(platform::UserDefaults& defaults, bool hotkey) {
    forHotkey = hotkey;
    const int64_t storedHours = defaults.integerForKey(hotkey ? PrefKey::CustomHotkeyHours : PrefKey::CustomDefaultHours);
    const int64_t storedMinutes =
        defaults.integerForKey(hotkey ? PrefKey::CustomHotkeyMinutes : PrefKey::CustomDefaultMinutes);
    hours->setStringValue(platform::format("%li", {storedHours}));
    minutes->setStringValue(platform::format("%li", {storedMinutes}));
}

void DurationSheet::store(platform::UserDefaults& defaults) {
    // The numbers count, not the texts: "00" or an empty field are no minute either.
    if (shorterThanAMinute(hours->integerValue(), minutes->integerValue())) {
        minutes->setStringValue("1");
        hours->setStringValue("0");
        KorvAlert::displayAlert(platform_, platform_.strings->localized("alert_dd_less_one_min_title"),
                                platform_.strings->localized("alert_dd_less_one_min_body"));
    }
    defaults.setString(forHotkey ? PrefKey::CustomHotkeyHours : PrefKey::CustomDefaultHours, hours->stringValue());
    defaults.setString(forHotkey ? PrefKey::CustomHotkeyMinutes : PrefKey::CustomDefaultMinutes, minutes->stringValue());
}
