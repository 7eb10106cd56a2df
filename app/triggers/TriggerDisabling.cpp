// Asking to end a session that a trigger started does not end it: the user
// is asked whether to switch Triggers off, and for how long. A timed disable
// is carried out by a one-second check against the clock (so one that runs
// out during sleep ends at the first tick after waking), or by the next
// launch when the program quits before it is due.

#include <memory>
#include <string_view>

#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/triggers/TriggerControl.h"
#include "app/windows/WindowControl.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/PopUpButton.h"
#include "interface/debug/DebugScope.h"
#include "core/PreferenceKeys.h"
#include "interface/alerts/KorvAlert.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;

namespace {
// The check runs once a second against the stored date rather than counting ticks, so a 300-second
// disable armed at time t ends at the first tick after t+300.
constexpr double kReenableCheckInterval = 1.0;
// Marks a disable with no end: no timer is armed, and a remembered delay of this value switches
// Triggers off without ever re-enabling them.
constexpr int64_t kIndefinitely = -1;
// Zero doubles as the separator marker, so no duration entry may be zero seconds.
constexpr int64_t kSeparatorTag = 0;
constexpr std::string_view kDisableTriggersAction = "Disable Triggers";

// The duration pop-up of the question: a localization key and a
// TriggerDisableDuration, or a separator. There is no 11-hour entry.
struct DisableDurationEntry {
    std::string_view key;
    int64_t seconds;
};
// The order here is the menu order. Each entry's seconds become its menu item's tag, which
// askToDisableTriggers reads back, so picking the 2-hour item yields 7200.
constexpr DisableDurationEntry kDisableDurations[] = {
    {"alert_disable_trig_dur_indef", kIndefinitely},
    {"", kSeparatorTag},
    {"alert_disable_trig_dur_5mins", 300},
    {"alert_disable_trig_dur_10mins", 600},
    {"alert_disable_trig_dur_15mins", 900},
    {"alert_disable_trig_dur_30mins", 1800},
    {"alert_disable_trig_dur_45mins", 2700},
    {"", kSeparatorTag},
    {"alert_disable_trig_dur_1hr", 3600},
    {"alert_disable_trig_dur_2hrs", 7200},
    {"alert_disable_trig_dur_3hrs", 10800},
    {"alert_disable_trig_dur_4hrs", 14400},
    {"alert_disable_trig_dur_5hrs", 18000},
    {"alert_disable_trig_dur_6hrs", 21600},
    {"alert_disable_trig_dur_7hrs", 25200},
    {"alert_disable_trig_dur_8hrs", 28800},
    {"alert_disable_trig_dur_9hrs", 32400},
    {"", kSeparatorTag},
    {"alert_disable_trig_dur_10hrs", 36000},
    {"alert_disable_trig_dur_12hrs", 43200},
    {"alert_disable_trig_dur_24hrs", 86400},
};

// Separator entries get a separator item with no title or tag; every other entry becomes an item
// titled from the strings table.
platform::Ref<ui::PopUpButton> makeDurationPopUp(const platform::StringsTable& strings) {
    auto popUp = std::make_shared<ui::PopUpButton>(false);
    popUp->setFrame({0, 0, 200, 24});
    for (const auto& entry : kDisableDurations) {
        if (entry.seconds == kSeparatorTag) {
            popUp->menu()->addItem(ui::MenuItem::separator());
            continue;
        }
        auto item = ui::MenuItem::make(strings.localized(entry.key));
        item->setTag(entry.seconds);
        popUp->menu()->addItem(item);
    }
    return popUp;
}

// True only while a session exists, is active and was started by a trigger; with no session this
// gives false instead of dereferencing null.
bool triggerSessionRuns(const ControllerParts& app) {
    return app.korvSession && app.korvSession->isActive() && app.korvSession->isTrigger();
}
}  // namespace

void TriggerControl::switchTriggersOff() {
    // Unticking runs the switch through the setting's observer; a switch
    // already off is run here, so the engine is stopped once either way.
    if (app_.triggers().enabled.get()) {
        app_.triggers().enabled.set(false);
    } else {
        initialTriggerValueLoad(app_.triggers().enableBox.get());
    }
}

// Stores the due date as now plus seconds and replaces any pending timer, so at most one re-enable
// ever ticks.
void TriggerControl::armTriggerReenable(int64_t seconds) {
    reenableTriggersDate = app_.platform().clock->now() + static_cast<double>(seconds);
    if (reenableTriggersTimer) {
        // The old timer is stopped before the member is overwritten, so it cannot fire again.
        reenableTriggersTimer->invalidate();
    }
    // The lambda reads the member timer at each tick; common modes keep the check running while
    // the loop runs in other modes.
    reenableTriggersTimer = app_.platform().runLoop->scheduleTimer(
        kReenableCheckInterval, true, [this](platform::Timer&) { reEnableTriggers(reenableTriggersTimer.get()); }, {},
        platform::RunLoopModes::Common);
    if (app_.defaults) {
        // Sets the preference flag so that a launch before the due date switches Triggers back on.
        app_.defaults->setBool(PrefKey::EnableTriggersOnLaunch, true);
    }
}

// True only while the last question is on screen; with no question asked yet this gives false.
bool TriggerControl::isAskingToDisableTriggers() const { return disableQuestion_ && disableQuestion_->isUp(); }

void TriggerControl::reEnableTriggers(platform::Object*) {
    DebugScope scope(*app_.debugConsole_, "reEnableTriggers");
    // The comparison is strict, so a tick that lands exactly on the due date waits for the next
    // one.
    if (!(app_.platform().clock->now() > reenableTriggersDate)) {
        return;
    }
    // The local reference keeps the ticking timer alive while the switch stops it.
    const platform::Ref<platform::Timer> ticking = reenableTriggersTimer;
    // The setting is turned on before the switch runs, so the switch reads Triggers as enabled.
    app_.triggers().enabled.set(true);
    initialTriggerValueLoad(app_.triggers().enableBox.get());
    if (ticking) {
        ticking->invalidate();
    }
    if (app_.defaults) {
        // Clearing the flag keeps a later launch from switching Triggers on again.
        app_.defaults->setBool(PrefKey::EnableTriggersOnLaunch, false);
    }
}

void TriggerControl::askToDisableTriggers() {
    DebugScope scope(*app_.debugConsole_, "askToDisableTriggers");
    // Nothing happens unless a trigger-started session is running and a preference store exists.
    if (!triggerSessionRuns(app_) || !app_.defaults) {
        return;
    }
    // A nonzero value is a remembered answer: Triggers go off at once without a question, and the
    // stored delay is re-armed unless it is indefinite.
    if (app_.defaults->integerForKey(PrefKey::DisableTriggers) != 0) {
        switchTriggersOff();
        // An absent delay is treated like an indefinite one, so Triggers stay off.
        if (app_.defaults->contains(PrefKey::ReenableTriggersDelay)) {
            const int64_t delay = app_.defaults->integerForKey(PrefKey::ReenableTriggersDelay);
            if (delay != kIndefinitely) {
                armTriggerReenable(delay);
            }
        }
        return;
    }

    // Any alert already open is closed first, so this question is the only one showing.
    app_.windows().closeCurrentAlertWithoutAction();
    const auto& strings = *app_.platform().strings;
    auto question = std::make_shared<KorvAlert>(*app_.platform().application);
    question->setAlertDefaultAction(std::string(kDisableTriggersAction));
    question->addButtonWithTitle(strings.localized("alert_disable_trig_bttn_disable"));
    question->addButtonWithTitle(strings.localized("gen_use_cancel"))->setKeyEquivalent("\x1b");
    question->setMessageText(strings.localized("alert_disable_trig_title"));
    question->setInformativeText(platform::format(strings.localized("alert_disable_trig_body"),
                                                  {app_.sessions().currentActiveTrigger.value_or("")}));
    question->setShowsSuppressionButton(true);
    question->suppressionButton()->setTitle(strings.localized("alert_disable_trig_bttn_suppress"));
    const auto durations = makeDurationPopUp(strings);
    question->setAccessoryView(durations);
    // Keyboard focus starts on the duration pop-up.
    question->window()->setInitialFirstResponder(durations);
    question->setAlertStyle(ui::AlertStyle::Warning);
    KorvAlert::makeKorvaneFrontmost(*app_.platform().application);
    // It is stored before it runs, so isAskingToDisableTriggers reports true while it is up.
    disableQuestion_ = question;

    // Any response other than the first (Disable) button returns with Triggers unchanged.
    if (app_.windows().runAutoDismissableAlert(question) != ui::AlertResponse::FirstButton) {
        return;
    }
    switchTriggersOff();
    const auto chosen = durations->selectedItem();
    // A missing or separator selection counts as indefinite; otherwise the tag is the number of
    // seconds, so the 45-minute item gives 2700.
    const int64_t seconds = chosen && !chosen->isSeparatorItem() ? chosen->tag() : kIndefinitely;
    // With suppression ticked, both the answer and its duration are saved, so the next request
    // takes the path at the check on DisableTriggers and asks nothing.
    if (question->suppressionButton()->state() == ui::ControlState::On) {
        app_.defaults->setInteger(PrefKey::DisableTriggers, 1);
        app_.defaults->setInteger(PrefKey::ReenableTriggersDelay, seconds);
    }
    if (seconds != kIndefinitely) {
        armTriggerReenable(seconds);
    }
}
