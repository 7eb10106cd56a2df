// What scripts ask: a session from a script's options, the session's state,
// and its display-sleep, screen-saver, closed-display, Triggers and Rizor
// Avude switches.

#include "features/scripting/ScriptOperations.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "core/KorvSession.h"
#include "core/SessionStartCode.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/scripting/KorvScript.h"
#include "features/scripting/ScriptActs.h"
#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Setting.h"
#include "platform/foundation/Strings.h"
#include "platform/system/ScriptingBridge.h"

namespace {

// Every code is negative, and sessionTimeRemaining clamps real seconds to 0 and above, so a script
// can tell a code from a count.
enum ScriptTimeRemainingCode : int32_t {
    ScriptTimeRemainingTrigger = -1,
    ScriptTimeRemainingUntimed = -2,
    ScriptTimeRemainingNoSession = -3,
};

// A text of digits as a number; none when it does not fit.
std::optional<int64_t> wholeNumber(const std::string& digits) {
    int64_t value = 0;
    // from_chars reads base-10 digits; the whole text must be used up, so "9x" gives none (it
    // stops at x), "" gives none, and a number past int64_t gives none through
    // result_out_of_range.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// The session's seconds from a script's duration and interval (60 minutes,
// 3600 hours, anything else seconds): a start code, or none when the two do
// not make a duration a session can count down.
std::optional<int64_t> scriptDurationCode(const std::string& durationText, const std::string& intervalText) {
    const auto duration = wholeNumber(durationText);
    // No interval means minutes, so a duration of "5" with no interval becomes 5 × 60 = 300
    // seconds.
    const auto interval = intervalText.empty() ? std::optional<int64_t>(60) : wholeNumber(intervalText);
    if (!duration || !interval) {
        return std::nullopt;
    }
    // Only both zero together ask for a session with no end.
    if (*duration == 0 && *interval == 0) {
        return SessionStartIndefinite;
    }
    // A zero on one side only, such as duration 0 with interval 60, is refused rather than
    // starting an empty session.
    if (*duration == 0 || *interval == 0) {
        return std::nullopt;
    }
    // Any interval other than exactly 60 or 3600 counts the duration in seconds: duration 10 with
    // interval 7 gives 10 seconds, and duration 2 with interval 3600 gives 7200.
    const int64_t unit = *interval == 60 ? 60 : *interval == 3600 ? 3600 : 1;
    int64_t seconds = 0;
    // The product must fit int32_t: 600000 hours is 2,160,000,000 seconds, more than
    // 2,147,483,647, so it is refused.
    if (__builtin_mul_overflow(*duration, unit, &seconds) || seconds > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return seconds;
}

}  // namespace

// Only references are kept, so everything passed in must outlive this object.
ScriptOperations::ScriptOperations(platform::Platform& platform, platform::Object& owner, ScriptSession& session,
                                   platform::Setting<bool>& allowDisplaySleep,
                                   const platform::Setting<bool>& reduceMotion, ScreenSaver& screenSaver,
                                   ClosedDisplay& closedDisplay, RizorAvude& rizorAvude, FeatureTracer& tracer)
    : platform_(platform),
      owner_(owner),
      session_(session),
      allowDisplaySleep_(allowDisplaySleep),
      reduceMotion_(reduceMotion),
      screenSaver_(screenSaver),
      closedDisplay_(closedDisplay),
      rizorAvude_(rizorAvude),
      tracer_(tracer) {}

void ScriptOperations::install() {
    if (!platform_.scripting) {
        return;
    }
    // The performer and the main-loop passes share the queue; the owner is held weakly, so the
    // queue runs nothing once the owner is gone.
    auto acts = std::make_shared<ScriptActs>(*platform_.runLoop, owner_.weak_from_this());
    platform_.scripting->setPerformer(
        [this, owner = owner_.weak_from_this(), acts](const platform::system::ScriptCommand& command) {
            // A command that arrives after the owner went gets an empty answer and touches nothing
            // that was captured.
            if (!owner.lock()) {
                return platform::system::ScriptAnswer{};
            }
            // The main-loop pass posted by an earlier add may not have run yet, so this call
            // drains the queue now.
            acts->runWaiting();
            return std::make_shared<KorvScript>(platform_, *this, *acts)->performDefaultImplementation(command);
        });
}

// The flag is cleared only after showMessage returns, which is when the person answers, so
// failures while the message is up queue no second one.
void ScriptOperations::showFailureAlertLater() {
    if (failureAlertQueued_) {
        return;
    }
    failureAlertQueued_ = true;
    // Posting lets the failing call return its answer to the script before the modal message runs.
    platform_.runLoop->post([this, owner = owner_.weak_from_this()] {
        if (!owner.lock()) {
            return;
        }
        const auto& strings = *platform_.strings;
        session_.showMessage(strings.localized("alert_applescript_fail_title"),
                             strings.localized("alert_applescript_fail_body"));
        failureAlertQueued_ = false;
    });
}

void ScriptOperations::startSession(const std::string& duration, const std::string& interval,
                                    const std::string& display) {
    FeatureTrace trace(tracer_, "startScriptSession");
    // Before launch has made the record there is nothing to start, and no alert is shown.
    KorvSession* record = session_.session();
    if (!record) {
        return;
    }
    // An empty text takes the General pane's preference; otherwise only the exact text "YES" lets
    // the display sleep, and any other text keeps it awake.
    const bool displayMaySleep = display.empty() ? allowDisplaySleep_.get() : display == "YES";
    std::optional<int64_t> code;
    // With no duration the interval is ignored and the session starts as a status-item click would
    // start it.
    if (duration.empty()) {
        platform_.log->write("Starting a script-triggered session with all of the default options");
    } else {
        code = scriptDurationCode(duration, interval);
        // Refusal comes before the running session is ended, so bad options leave it running.
        if (!code) {
            platform_.log->write("Could not interpret the script's session options, taking no action.");
            showFailureAlertLater();
            return;
        }
    }
    // A running session is ended first, so the new session's options replace it instead of being
    // merged into it.
    if (record->isActive()) {
        session_.endSession();
    }
    if (code) {
        session_.startSession(*code);
    } else {
        session_.startDefaultSession();
    }
    // The reason is set whether or not the start left the session active.
    record->setActivationReason(platform_.strings->localized("act_reason_applescript"));
    if (!record->isActive()) {
        return;
    }
    // The script's wish is compared with the record's display assertion: display "NO" while the
    // record lets the display sleep starts an assertion, and "YES" while one is held ends it.
    if (displayMaySleep && !record->returnCanDisplaySleep()) {
        record->endSingleDisplayPA();
        platform_.log->write(
            "Found active display assertion but the script specified no display assertion, removing active assertion.");
    } else if (!displayMaySleep && record->returnCanDisplaySleep()) {
        record->startSingleDisplayPA();
        platform_.log->write(
            "Did not find active display assertion but the script specified active display assertion, creating "
            "active assertion.");
    }
}

void ScriptOperations::endSession() { session_.endSession(); }

// A missing record counts as no session.
bool ScriptOperations::sessionActive() const { return session_.session() && session_.session()->isActive(); }

bool ScriptOperations::displaySleepAllowed() const {
    return sessionActive() ? session_.session()->returnCanDisplaySleep() : allowDisplaySleep_.get();
}

// In a session the setter is called only when the state actually changes; with no session the
// preference is written every time.
void ScriptOperations::preventDisplaySleep() {
    if (!sessionActive()) {
        allowDisplaySleep_.set(false);
    } else if (session_.session()->returnCanDisplaySleep()) {
        session_.setSessionDisplaySleep(false);
    }
}

void ScriptOperations::allowDisplaySleep() {
    if (!sessionActive()) {
        allowDisplaySleep_.set(true);
    } else if (!session_.session()->returnCanDisplaySleep()) {
        session_.setSessionDisplaySleep(true);
    }
}

bool ScriptOperations::screenSaverAllowed() const {
    return sessionActive() ? session_.sessionScreenSaverAllowed() : screenSaver_.allowed.get();
}

// Unlike display sleep, the session's screen-saver box is set without first checking its current
// state.
void ScriptOperations::allowScreenSaver() {
    if (sessionActive()) {
        session_.setSessionScreenSaver(true);
    } else {
        screenSaver_.allowed.set(true);
    }
}

void ScriptOperations::preventScreenSaver() {
    if (sessionActive()) {
        session_.setSessionScreenSaver(false);
    } else {
        screenSaver_.allowed.set(false);
    }
}

// Only laptops have the mode; the preference stores whether sleep is allowed, so "enabled" is its
// negation.
bool ScriptOperations::closedDisplayModeEnabled() const {
    if (!session_.isLaptop()) {
        return false;
    }
    return sessionActive() ? session_.session()->cdmEnabled() : !closedDisplay_.allowSleep.get();
}

// Disabling the mode means allowing closed-display sleep again.
void ScriptOperations::disableClosedDisplayMode() {
    if (!session_.isLaptop()) {
        return;
    }
    if (!sessionActive()) {
        closedDisplay_.allowSleep.set(true);
    } else if (session_.session()->cdmEnabled()) {
        session_.setSessionClosedDisplaySleep(true);
    }
}

void ScriptOperations::enableClosedDisplayMode() {
    if (!session_.isLaptop()) {
        return;
    }
    if (!sessionActive()) {
        closedDisplay_.allowSleep.set(false);
    } else if (!session_.session()->cdmEnabled()) {
        session_.setSessionClosedDisplaySleep(false);
    }
}

int32_t ScriptOperations::sessionTimeRemaining() {
    const bool active = sessionActive();
    KorvSession* record = session_.session();
    // active implies the record exists, so it can be read here without a null check.
    if (active && record->isTrigger()) {
        return ScriptTimeRemainingTrigger;
    }
    // This check does not need an active session: a record that is app-based or clock-based gives
    // -2 even when no session is running.
    if (record && (record->isAppBased() || record->isClockBased())) {
        return ScriptTimeRemainingUntimed;
    }
    if (!active) {
        return ScriptTimeRemainingNoSession;
    }
    // The record's seconds are brought up to the clock before they are read.
    session_.refreshTimeRemaining();
    // The seconds left never wrap into one of the codes above.
    return static_cast<int32_t>(std::clamp<int64_t>(record->timeRemaining(), 0, std::numeric_limits<int32_t>::max()));
}

bool ScriptOperations::sessionIsTrigger() const { return sessionActive() && session_.session()->isTrigger(); }

bool ScriptOperations::triggersEnabled() const { return session_.triggersEnabled(); }

bool ScriptOperations::rizorAvudeEnabled() const { return rizorAvude_.enabled.get(); }

void ScriptOperations::enableTriggers(bool enable) { session_.setTriggersEnabled(enable); }

// enabledChanged comes after the setting is written, so the feature acts on the new value.
void ScriptOperations::enableRizorAvude(bool enable) {
    rizorAvude_.enabled.set(enable);
    rizorAvude_.enabledChanged();
}

bool ScriptOperations::reducesMotion() const { return reduceMotion_.get(); }
