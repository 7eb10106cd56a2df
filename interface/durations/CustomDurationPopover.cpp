// The custom-duration popover under the status item: a session for a number
// of hours and minutes, or until a time of day. It opens with what it held
// when it last closed, even across restarts.

#include "app/AppDelegate.h"
#include "app/DebugTrace.h"
#include "app/PreferenceKeys.h"
#include "interface/effects/KorvVisuals.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBarButton.h"

namespace ui = platform::ui;

void AppDelegate::updateOtherTimeWindow(platform::Object*) {
    DebugScope scope(*this, "updateOtherTimeWindow");
    if (defaults && otherTime_TimePicker && untilTimeClock) {
        const platform::Value stored = defaults->object(PrefKey::OtherTimeClockLastSelection);
        platform::Date time;
        if (const auto date = stored.asDate()) {
            time = *date;
        } else {
            const platform::Date now = platform_.clock->now();
            const auto parts = platform_.calendar->components(now);
            time = platform_.calendar->todayAt(parts.hour, parts.minute, now);
        }
        otherTime_TimePicker->setDateValue(time);
        untilTimeClock->setDateValue(time);
    }
    if (defaults && otherTimeH && defaults->contains(PrefKey::CustomSingleUseHours)) {
        otherTimeH->setStringValue(defaults->stringForKey(PrefKey::CustomSingleUseHours));
    }
    if (defaults && otherTimeM && defaults->contains(PrefKey::CustomSingleUseMinutes)) {
        otherTimeM->setStringValue(defaults->stringForKey(PrefKey::CustomSingleUseMinutes));
    }

    if (otherTimePopover && statusItem && statusItem->button()) {
        const auto& button = statusItem->button();
        otherTimePopover->show(button->bounds(), button, ui::RectEdge::MinY);
    }

    if (!otherTime_ParentView) {
        return;
    }
    const ui::View* shown = nullptr;
    for (const auto& subview : otherTime_ParentView->subviews()) {
        if (subview == otherTime_ForView || subview == otherTime_UntilView) {
            shown = subview.get();
            break;
        }
    }
    const bool until = otherTime_TypeSelector && otherTime_TypeSelector->selectedSegment() != 0;
    const auto& wanted = until ? otherTime_UntilView : otherTime_ForView;
    if (shown != nullptr) {
        if (shown != wanted.get()) {
            KorvVisuals::replaceSubviewWithFadeInEffect(platform_.application->animations(), otherTime_ParentView, shown,
                                                        wanted);
        }
    } else if (otherTime_ForView) {
        otherTime_ParentView->addSubview(otherTime_ForView);
    }
}

void AppDelegate::untilTimeChanged(platform::Object* sender) {
    if (!otherTime_TimePicker || !untilTimeClock) {
        return;
    }
    if (sender == untilTimeClock.get()) {
        otherTime_TimePicker->setDateValue(untilTimeClock->dateValue());
    } else {
        untilTimeClock->setDateValue(otherTime_TimePicker->dateValue());
    }
}
