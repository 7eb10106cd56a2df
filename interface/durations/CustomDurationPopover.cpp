// The custom-duration popover under the status item: a session for a number
// of hours and minutes, or until a time of day.

#include "interface/durations/CustomDurationPopover.h"

#include <memory>

#include "core/PreferenceKeys.h"
#include "core/SettingDeclaration.h"
#include "interface/InterfaceBuilder.h"
#include "interface/effects/KorvVisuals.h"
#include "platform/Platform.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;

namespace {

// Hours and minutes are the keys show reads back into the two fields.
constexpr SettingDeclaration kPopoverCustomSingleUseHours{
    .key = PrefKey::CustomSingleUseHours, .kind = StoredKind::TypedNumber};
constexpr SettingDeclaration kPopoverCustomSingleUseMinutes{
    .key = PrefKey::CustomSingleUseMinutes, .kind = StoredKind::TypedNumber};
constexpr SettingDeclaration kPopoverCustomSingleUseSeconds{
    .key = PrefKey::CustomSingleUseSeconds, .kind = StoredKind::Number};

}  // namespace

// The function-local static list is built on the first call and returned by reference, so every
// caller gets the same three declarations.
const SettingDeclarations& CustomDurationPopover::declaredSettings() {
    static const SettingDeclarations all{
        &kPopoverCustomSingleUseHours, &kPopoverCustomSingleUseMinutes, &kPopoverCustomSingleUseSeconds};
    return all;
}

// timePicker and clock both come from the builder's time field. Only the clock's style is changed
// below.
CustomDurationPopover::CustomDurationPopover(platform::Platform& platform, const InterfaceBuilder& b)
    : popover(std::make_shared<ui::Popover>(*platform.application)),
      controller(std::make_shared<ui::ViewController>()),
      view(std::make_shared<ui::View>()),
      typeSelector(std::make_shared<ui::SegmentedControl>(2)),
      hours(std::make_shared<ui::TextField>()),
      minutes(std::make_shared<ui::TextField>()),
      timePicker(b.timeField()),
      clock(b.timeField()),
      shownPart(std::make_shared<ui::View>()),
      forPart(std::make_shared<ui::View>()),
      untilPart(std::make_shared<ui::View>()),
      startButton(ui::Button::push(b.text("other_time_start"))),
      platform_(platform) {
    typeSelector->setLabel(b.text("other_time_type_duration"), 0);
    typeSelector->setLabel(b.text("other_time_type_until"), 1);
    // Segment 0 is selected at construction, so show picks the hours-and-minutes part until the
    // selector changes.
    typeSelector->setSelectedSegment(0);
    view->addSubview(typeSelector);
    popover->setContentViewController(controller);
    forPart->addSubview(hours);
    forPart->addSubview(minutes);
    // The time is typed in one field; the clock beside it shows that time.
    clock->setStyle(ui::DatePickerStyle::ClockAndCalendar);
    // Both pickers share one action. keepTimesEqual tells from the sender which one moved.
    for (const auto& picker : {timePicker, clock}) {
        untilPart->addSubview(picker);
        picker->setAction([this](platform::Object* sender) { keepTimesEqual(sender); }, "untilTimeChanged:");
    }
    view->addSubview(shownPart);
    // Return in the popover starts the session, as a click on Start does.
    startButton->setKeyEquivalent("\r");
    view->addSubview(startButton);
}

void CustomDurationPopover::show(platform::UserDefaults& store, const platform::Ref<ui::View>& under) {
    // A stored value that is not a date, including a missing one, falls back to now. todayAt then
    // drops the seconds, so 14:37:52 becomes 14:37 today.
    const platform::Value stored = store.object(PrefKey::OtherTimeClockLastSelection);
    platform::Date time;
    if (const auto date = stored.asDate()) {
        time = *date;
    } else {
        const platform::Date now = platform_.clock->now();
        const auto parts = platform_.calendar->components(now);
        time = platform_.calendar->todayAt(parts.hour, parts.minute, now);
    }
    timePicker->setDateValue(time);
    clock->setDateValue(time);
    // When a key is absent, the field keeps the text it already shows. It is not cleared.
    if (store.contains(PrefKey::CustomSingleUseHours)) {
        hours->setStringValue(store.stringForKey(PrefKey::CustomSingleUseHours));
    }
    if (store.contains(PrefKey::CustomSingleUseMinutes)) {
        minutes->setStringValue(store.stringForKey(PrefKey::CustomSingleUseMinutes));
    }

    // Without a view to show under, the popover stays hidden, but the fields and parts are still
    // set.
    if (under) {
        popover->show(under->bounds(), under, ui::RectEdge::MinY);
    }

    // Finds which of the two parts is currently inside shownPart. The first one found is taken.
    const ui::View* shown = nullptr;
    for (const auto& subview : shownPart->subviews()) {
        if (subview == forPart || subview == untilPart) {
            shown = subview.get();
            break;
        }
    }
    // Any segment other than 0 means the until-a-time part.
    const auto& wanted = typeSelector->selectedSegment() != 0 ? untilPart : forPart;
    // What the person types goes into the part shown, without a click first.
    popover->window()->setInitialFirstResponder(wanted == untilPart ? platform::Ref<ui::View>(timePicker)
                                                                   : platform::Ref<ui::View>(hours));
    // When neither part is in shownPart yet, forPart is added directly, without the fade.
    if (shown != nullptr) {
        if (shown != wanted.get()) {
            KorvVisuals::replaceSubviewWithFadeInEffect(platform_.application->animations(), shownPart, shown, wanted);
        }
    } else {
        shownPart->addSubview(forPart);
    }
}

void CustomDurationPopover::keepTimesEqual(platform::Object* sender) {
    // A sender other than the clock, null included, counts as the time picker moving, so the clock
    // follows it.
    if (sender == clock.get()) {
        timePicker->setDateValue(clock->dateValue());
    } else {
        clock->setDateValue(timePicker->dateValue());
    }
}
