/*
 * Keeps the low-battery rule: five stored settings, observed so that any change, from a control, a
 * script or the quick preferences, is followed at once. While the rule is on, a repeating timer
 * runs check(), which reads the power state, fills LowBatteryFacts and lets lowBatteryStep choose
 * between ending or asking, restarting on the adapter, or nothing. endOrAsk() always ends with
 * followRule(), which rebuilds the timer and fires it once. A moved threshold relabels its
 * controls and schedules one check a second later, replacing any check still pending.
 */
#include "features/low_battery/LowBattery.h"

#include <cctype>

#include "core/PreferenceKeys.h"
#include "core/SettingDeclaration.h"
#include "features/low_battery/LowBatteryRule.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/EnableIfPresent.h"

namespace ui = platform::ui;

namespace {

// Period of the repeating check while the rule is on.
constexpr double kBatteryCheckInterval = 30.0;
// Each threshold change cancels the pending check and schedules a new one, so a slider dragged
// through many values runs one check, a second after the last move.
constexpr double kCheckAfterThresholdMoved = 1.0;
// Thresholds up to 100 are a charge percent; anything above switches to the rule that ends the
// session as soon as the adapter is out.
constexpr std::int64_t kHighestPercent = 100;

// Lowers the adapter text so it reads inside the question's sentence.
std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Brackets one operation with its console rows.
class Trace {
public:
    // The entering row is written on construction and the leaving row on destruction, so every
    // return path of the operation closes its bracket.
    Trace(LowBatterySession& session, const char* operation) : session_(session), operation_(operation) {
        session_.trace(operation_, true);
    }
    ~Trace() { session_.trace(operation_, false); }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

private:
    LowBatterySession& session_;
    const char* operation_;
};


// Full opacity while the rule is on, half when off.
void dim(const platform::Ref<ui::View>& view, bool on) {
    if (view) {
        view->setAlphaValue(on ? 1.0 : 0.5);
    }
}

}  // namespace

namespace {

constexpr CheckboxDeclaration kBatteryEndSessionOnLowBattery{{
    .key = PrefKey::EndSessionOnLowBattery, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_batt_end_low_battery"}};
// The threshold defaults to 10 percent.
constexpr SettingDeclaration kBatteryLowBatteryPercent{
    .key = PrefKey::LowBatteryPercent, .kind = StoredKind::Number, .number = 10, .savedWithWindow = true};
constexpr CheckboxDeclaration kBatteryAlwaysAskToEndForLowBattery{{
    .key = PrefKey::AlwaysAskToEndForLowBattery, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_batt_ask_to_end"}};
constexpr CheckboxDeclaration kBatteryIgnoreBatteryOnAC{{
    .key = PrefKey::IgnoreBatteryOnAC, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_batt_ignore_on_ac", .helpTopic = 10}};
constexpr CheckboxDeclaration kBatteryRestartSessionOnACReconnect{{
    .key = PrefKey::RestartSessionOnACReconnect, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_batt_restart_on_ac"}};

}  // namespace

// Built once on first call; it holds pointers to the namespace-scope declarations, which live for
// the whole program.
const SettingDeclarations& LowBattery::declaredSettings() {
    static const SettingDeclarations all{
        &kBatteryEndSessionOnLowBattery, &kBatteryLowBatteryPercent, &kBatteryAlwaysAskToEndForLowBattery,
        &kBatteryIgnoreBatteryOnAC, &kBatteryRestartSessionOnACReconnect};
    return all;
}

// The controls member is declared after the five settings, so the box references it takes from
// them point at settings already constructed here.
LowBattery::LowBattery(platform::Platform& platform, platform::UserDefaults& store, LowBatterySession& session)
    : endOnLowBattery(store, platform.strings.get(), kBatteryEndSessionOnLowBattery),
      threshold(store, kBatteryLowBatteryPercent.key),
      askFirst(store, platform.strings.get(), kBatteryAlwaysAskToEndForLowBattery),
      ignoreOnAdapter(store, platform.strings.get(), kBatteryIgnoreBatteryOnAC),
      restartOnAdapter(store, platform.strings.get(), kBatteryRestartSessionOnACReconnect),
      platform_(platform),
      store_(store),
      session_(session) {}

// Both the timer and the pending perform call back into this object, so both are cancelled before
// it goes.
LowBattery::~LowBattery() {
    if (checkTimer) {
        checkTimer->invalidate();
    }
    if (pendingCheck_ != 0 && platform_.runLoop) {
        platform_.runLoop->cancelPerform(pendingCheck_);
    }
}

// Only the slider needs a binding here; the yes/no boxes belong to their settings.
void LowBattery::bindControls() {
    bindings_.push_back(ui::bindWholeNumber(controls.threshold, threshold));
}

void LowBattery::watchSettings() {
    endOnLowBattery.observe([this](const bool&, const bool&) { ruleSwitched(); });
    // Turning asking on or off updates stillAsking at once, so the running session follows the new
    // choice without waiting for a new one.
    askFirst.observe([this](const bool&, const bool& now) { stillAsking = now; });
    threshold.observe([this](const std::int64_t&, const std::int64_t&) { thresholdChanged(); });
    // Restarting on the adapter only means something while the battery counts there.
    ignoreOnAdapter.observe([this](const bool&, const bool&) { showOptions(); });
}

// With the rule off, asking and restarting are cleared, and ignoring the adapter is cleared too
// whenever the threshold is above 100.
void LowBattery::showOptions() {
    const bool on = endOnLowBattery.get();
    ui::enableIfPresent(controls.threshold, on);
    dim(controls.threshold, on);
    dim(controls.thresholdLabel, on);
    // Above 100 the session ends whenever the adapter is out: there is no
    // low charge to ignore on the adapter.
    const bool chargeCounts = threshold.get() <= kHighestPercent;
    if (!on) {
        askFirst.set(false);
        restartOnAdapter.set(false);
    }
    if (!on || !chargeCounts) ignoreOnAdapter.set(false);
    ui::enableIfPresent(controls.askFirst, on);
    ui::enableIfPresent(controls.ignoreOnAdapter, on && chargeCounts);
    ui::enableIfPresent(controls.restartOnAdapter, on);
    // A threshold above 100 ends the session as soon as the machine runs on
    // battery power; restarting on reconnect only means something then, or
    // when the battery is not ignored on the adapter.
    if (!ignoreOnAdapter.get() && chargeCounts) {
        restartOnAdapter.set(false);
        ui::enableIfPresent(controls.restartOnAdapter, false);
    } else {
        ui::enableIfPresent(controls.restartOnAdapter, true);
    }
}

// With no battery installed, or the rule off, the timer stops; a power state without a battery
// leaves it running and decides nothing.
void LowBattery::check() {
    const auto stopTimer = [this] {
        if (checkTimer) checkTimer->invalidate();
    };
    if (!session_.batteryInstalled()) {
        stopTimer();
        return;
    }
    const PowerStateRecord power = session_.powerState();
    if (!endOnLowBattery.get()) {
        stopTimer();
        return;
    }
    if (!power.hasBattery()) {
        return;
    }
    LowBatteryFacts facts;
    // The first two power elements are the charge and the source; the source only counts as on
    // adapter when it equals PowerSourceOnAC.
    facts.charge = static_cast<int64_t>(power.elements[0]);
    facts.onAdapter = static_cast<int64_t>(power.elements[1]) == PowerSourceOnAC;
    facts.threshold = threshold.get();
    facts.ignoreOnAdapter = ignoreOnAdapter.get();
    facts.askFirst = askFirst.get();
    facts.stillAsking = stillAsking;
    facts.anySessionActive = session_.sessionActive();
    // A session is single-use when one runs and it is not a trigger session.
    facts.singleUseSessionActive = facts.anySessionActive && !session_.triggerSession();
    facts.endedForLowBattery = session_.endedForLowBattery();
    facts.restartOnAdapter = restartOnAdapter.get();
    switch (lowBatteryStep(facts)) {
        case LowBatteryStep::EndOrAsk:
            endOrAsk();
            break;
        case LowBatteryStep::Restart:
            // After a restart on the adapter, the ended flag is set to the rule's current state.
            session_.startSessionOnAdapter();
            session_.setEndedForLowBattery(endOnLowBattery.get());
            break;
        case LowBatteryStep::Nothing:
            break;
    }
}

// Picks the message by rule: threshold 20 gives "20%" in the below-threshold text, 150 gives the
// lowered adapter text in the other.
void LowBattery::endOrAsk() {
    Trace trace(session_, "endSessionForLowBattery");
    const platform::StringsTable& strings = *platform_.strings;
    const bool onBatteryRule = threshold.get() > kHighestPercent;
    if (askFirst.get()) {
        // The timer is stopped while the question is open; followRule starts it again afterwards.
        if (checkTimer) checkTimer->invalidate();
        const std::string text = thresholdText();
        const int64_t response = session_.askToEndSession(
            onBatteryRule ? platform::format(strings.localized("pref_sess_batt_is"), {lowered(text)})
                          : platform::format(strings.localized("pref_sess_batt_is_below"), {text}));
        // The second button goes on with the session and stops asking in it; any other reply marks
        // the session as ended for low battery, ending it only on the first button and only if it
        // still runs.
        if (response == ui::AlertResponse::SecondButton) {
            stillAsking = false;
        } else {
            if (response == ui::AlertResponse::FirstButton && session_.sessionActive()) {
                session_.endSession();
            }
            session_.setEndedForLowBattery(true);
        }
    } else {
        if (session_.sessionActive()) {
            session_.endSession();
        }
        session_.tellSessionEnded(onBatteryRule
                                      ? strings.localized("pref_sess_nt_ac_not_connected_cap")
                                      : platform::format(strings.localized("pref_sess_batt_is_below2"), {threshold.get()}));
        session_.setEndedForLowBattery(true);
    }
    followRule();
}

// The old timer is always invalidated first, so at most one repeating check exists; with the rule
// off none is made.
void LowBattery::followRule() {
    Trace trace(session_, "enableDisableBatteryMonitor");
    if (checkTimer) {
        checkTimer->invalidate();
    }
    if (endOnLowBattery.get()) {
        checkTimer = platform_.runLoop->makeTimer(kBatteryCheckInterval, true, [this](platform::Timer&) { check(); });
        // The timer is added to the common modes rather than scheduled in the default one.
        platform_.runLoop->addTimer(checkTimer, platform::RunLoopModes::Common);
        // fire() runs check(), which can reach followRule again and replace checkTimer; the local
        // reference keeps the fired timer alive until fire() returns.
        const platform::Ref<platform::Timer> timer = checkTimer;
        timer->fire();
    }
    session_.preferencesChanged();
}

// followRule comes first, so the timer starts or stops before the controls follow; unticking the
// rule also clears asking.
void LowBattery::ruleSwitched() {
    followRule();
    const bool on = endOnLowBattery.get();
    ui::enableIfPresent(controls.threshold, on);
    dim(controls.threshold, on);
    dim(controls.thresholdLabel, on);
    if (!on) {
        askFirst.set(false);
    }
    ui::enableIfPresent(controls.askFirst, on);
}

std::string LowBattery::thresholdText() const {
    const std::int64_t percent = threshold.get();
    // 20 gives "20%"; above 100 the localized adapter text.
    return percent > kHighestPercent ? platform_.strings->localized("pref_sess_nt_ac_not_connected")
                                     : platform::format("%i%%", {percent});
}

void LowBattery::thresholdChanged() {
    Trace trace(session_, "updateBatterySliderLabel");
    const platform::StringsTable& strings = *platform_.strings;
    if (controls.thresholdLabel) {
        controls.thresholdLabel->setStringValue(thresholdText());
    }
    // Above 100, ignoring the adapter is cleared and disabled, since no charge is watched;
    // otherwise restarting is cleared and disabled while the battery is not ignored on the
    // adapter.
    if (threshold.get() > kHighestPercent) {
        if (controls.endOnLowBattery) {
            controls.endOnLowBattery->setTitle(platform::format("%@ ", {strings.localized("pref_sess_nt_end_when")}));
        }
        ignoreOnAdapter.set(false);
        ui::enableIfPresent(controls.ignoreOnAdapter, false);
    } else {
        if (controls.endOnLowBattery) {
            controls.endOnLowBattery->setTitle(strings.localized("pref_sess_nt_end_if_chrg"));
        }
        if (!ignoreOnAdapter.get()) {
            restartOnAdapter.set(false);
            ui::enableIfPresent(controls.restartOnAdapter, false);
        }
    }
    session_.preferencesChanged();
    if (pendingCheck_ != 0) {
        platform_.runLoop->cancelPerform(pendingCheck_);
    }
    // The callback clears pendingCheck_ before checking, so the destructor never cancels a perform
    // that already ran.
    pendingCheck_ = platform_.runLoop->performAfterDelay(kCheckAfterThresholdMoved, [this] {
        pendingCheck_ = 0;
        check();
    });
}

// Hides the power row and the quick toggle, unticks the toggle and greys the rule's box.
void LowBattery::switchOffForGood() {
    platform_.log->write("Disabling battery functions - none detected");
    for (ui::View* view : {controls.powerRow.get(), static_cast<ui::View*>(controls.quickToggle.get())}) {
        if (view) {
            view->setHidden(true);
        }
    }
    if (controls.quickToggle) {
        controls.quickToggle->setState(ui::ControlState::Off);
    }
    // The Sessions pane keeps its battery row in place, greyed: no battery, no rule.
    ui::enableIfPresent(controls.endOnLowBattery, false);
    // Unticking the rule saves through its observer; the zeros are written last.
    for (platform::Setting<bool>* box : {&endOnLowBattery, &askFirst, &ignoreOnAdapter, &restartOnAdapter}) {
        // Unticking the rule runs ruleSwitched, which saves through preferencesChanged, so the
        // zeros below are written after it and are what the store keeps.
        box->set(false);
    }
    for (const auto* setting : {&endOnLowBattery.key(), &threshold.key(), &ignoreOnAdapter.key(),
                                &restartOnAdapter.key(), &askFirst.key()}) {
        // The threshold is zeroed through the store, not through its setting.
        store_.setInteger(*setting, 0);
    }
}
