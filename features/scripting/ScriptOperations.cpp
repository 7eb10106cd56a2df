// What scripts ask of the controller: a session from a script's options, the
// session's state, and its display-sleep, screen-saver, closed-display,
// Triggers and Rizor Avude switches. A preference checkbox changed here
// reaches the store at the next save of the preferences.

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "app/AppDelegate.h"
#include "features/screen_saver/ScreenSaver.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/SessionStartCode.h"
#include "app/WhileAlive.h"
#include "features/scripting/KorvScript.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"

namespace ui = platform::ui;

namespace {

enum ScriptTimeRemainingCode : int32_t {
    ScriptTimeRemainingTrigger = -1,
    ScriptTimeRemainingUntimed = -2,
    ScriptTimeRemainingNoSession = -3,
};

// A text of digits as a number; none when it does not fit.
std::optional<int64_t> wholeNumber(const std::string& digits) {
    int64_t value = 0;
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
    const auto interval = intervalText.empty() ? std::optional<int64_t>(60) : wholeNumber(intervalText);
    if (!duration || !interval) {
        return std::nullopt;
    }
    if (*duration == 0 && *interval == 0) {
        return SessionStartIndefinite;
    }
    if (*duration == 0 || *interval == 0) {
        return std::nullopt;
    }
    const int64_t unit = *interval == 60 ? 60 : *interval == 3600 ? 3600 : 1;
    int64_t seconds = 0;
    if (__builtin_mul_overflow(*duration, unit, &seconds) || seconds > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return seconds;
}

void setAndApply(StatusMenu& status, const platform::Ref<ui::Button>& box, bool on,
                 void (StatusMenu::*apply)(platform::Object*)) {
    if (!box) {
        return;
    }
    box->setState(on ? ui::ControlState::On : ui::ControlState::Off);
    (status.*apply)(box.get());
}

void setState(const platform::Ref<ui::Button>& box, bool on) {
    if (box) {
        box->setState(on ? ui::ControlState::On : ui::ControlState::Off);
    }
}

}  // namespace

void AppDelegate::setUpScripting() {
    if (!platform_.scripting) {
        return;
    }
    platform_.scripting->setPerformer([weak = weak_from_this()](const platform::system::ScriptCommand& command) {
        const auto self = std::static_pointer_cast<AppDelegate>(weak.lock());
        if (!self) {
            return platform::system::ScriptAnswer{};
        }
        return std::make_shared<KorvScript>(*self)->performDefaultImplementation(command);
    });
}

void AppDelegate::showScriptFailureAlertLater() {
    if (scriptFailureAlertQueued) {
        return;
    }
    scriptFailureAlertQueued = true;
    platform_.runLoop->post(whileAlive(*this, [](AppDelegate& app) {
        const auto& strings = *app.platform().strings;
        KorvAlert::displayAlert(app.platform(), strings.localized("alert_applescript_fail_title"),
                                strings.localized("alert_applescript_fail_body"));
        app.scriptFailureAlertQueued = false;
    }));
}

void AppDelegate::startScriptSession(const std::string& duration, const std::string& interval,
                                     const std::string& display) {
    DebugScope scope(*this, "startScriptSession");
    if (!korvSession) {
        return;
    }
    const bool displayMaySleep = display.empty() ? isNotOff(pGen_AllowDispZzz) : display == "YES";
    platform::Object* sender = status().statusItem.get();
    int64_t code = 0;
    if (duration.empty()) {
        platform_.log->write("Starting an AS-triggered session with all of the default options");
    } else {
        const auto seconds = scriptDurationCode(duration, interval);
        if (!seconds) {
            platform_.log->write("Could not interpret AppleScript session options, taking no action.");
            showScriptFailureAlertLater();
            return;
        }
        code = *seconds;
        sender = status().statusMenu.get();
    }
    if (korvSession->isActive()) {
        killSession();
    }
    startSessionWithDuration(sender, code);
    korvSession->setActivationReason(platform_.strings->localized("act_reason_applescript"));
    if (!korvSession->isActive()) {
        return;
    }
    if (displayMaySleep && !korvSession->returnCanDisplaySleep()) {
        korvSession->endSingleDisplayPA();
        platform_.log->write(
            "Found active display assertion but AppleScript specified no display assertion, removing active assertion.");
    } else if (!displayMaySleep && korvSession->returnCanDisplaySleep()) {
        korvSession->startSingleDisplayPA();
        platform_.log->write(
            "Did not find active display assertion but AppleScript specified active display assertion, creating "
            "active assertion.");
    }
}

bool AppDelegate::getSessionStateForScript() { return korvSession && korvSession->isActive(); }

bool AppDelegate::getDisplaySleepStateForScript() {
    return getSessionStateForScript() ? korvSession->returnCanDisplaySleep() : isNotOff(pGen_AllowDispZzz);
}

void AppDelegate::startDisplayAssertionFromScript() {
    if (!getSessionStateForScript()) {
        setState(pGen_AllowDispZzz, false);
    } else if (korvSession->returnCanDisplaySleep()) {
        setAndApply(status(), status().csMenu_AllowDispSleep, false, &StatusMenu::enableDisableDisplaySleepFromMenu);
    }
}

void AppDelegate::endDisplayAssertionFromScript() {
    if (!getSessionStateForScript()) {
        setState(pGen_AllowDispZzz, true);
    } else if (!korvSession->returnCanDisplaySleep()) {
        setAndApply(status(), status().csMenu_AllowDispSleep, true, &StatusMenu::enableDisableDisplaySleepFromMenu);
    }
}

bool AppDelegate::getSSStateForScript() {
    return getSessionStateForScript() ? isNotOff(status().csMenu_AllowSS) : screenSaver_->allowed.get();
}

void AppDelegate::allowSSFromScript() {
    if (getSessionStateForScript()) {
        setAndApply(status(), status().csMenu_AllowSS, true, &StatusMenu::enableDisableScreenSaverTimerFromMenu);
    } else {
        screenSaver_->allowed.set(true);
    }
}

void AppDelegate::preventSSFromScript() {
    if (getSessionStateForScript()) {
        setAndApply(status(), status().csMenu_AllowSS, false, &StatusMenu::enableDisableScreenSaverTimerFromMenu);
    } else {
        screenSaver_->allowed.set(false);
    }
}

bool AppDelegate::getCDMStateForScript() {
    if (!thisMacIsLaptop) {
        return false;
    }
    return getSessionStateForScript() ? korvSession->cdmEnabled()
                                      : !closedDisplay().allowSleep.get();
}

void AppDelegate::disableCDMFromScript() {
    if (!thisMacIsLaptop) {
        return;
    }
    if (!getSessionStateForScript()) {
        closedDisplay().allowSleep.set(true);
    } else if (korvSession->cdmEnabled()) {
        setAndApply(status(), status().csMenu_AllowClsdDispSleep, true,
                    &StatusMenu::enableDisableClosedDisplaySleepFromMenu);
    }
}

void AppDelegate::enableCDMFromScript() {
    if (!thisMacIsLaptop) {
        return;
    }
    if (!getSessionStateForScript()) {
        closedDisplay().allowSleep.set(false);
    } else if (!korvSession->cdmEnabled()) {
        setAndApply(status(), status().csMenu_AllowClsdDispSleep, false,
                    &StatusMenu::enableDisableClosedDisplaySleepFromMenu);
    }
}

int32_t AppDelegate::getSessionTimeRemainingForScript() {
    const bool active = getSessionStateForScript();
    if (active && korvSession->isTrigger()) {
        return ScriptTimeRemainingTrigger;
    }
    if (korvSession && (korvSession->isAppBased() || korvSession->isClockBased())) {
        return ScriptTimeRemainingUntimed;
    }
    if (!active) {
        return ScriptTimeRemainingNoSession;
    }
    refreshTimeRemaining();
    // The seconds left never wrap into one of the codes above.
    return static_cast<int32_t>(std::clamp<int64_t>(korvSession->timeRemaining(), 0,
                                                    std::numeric_limits<int32_t>::max()));
}

bool AppDelegate::getSessionTriggerStateForScript() { return getSessionStateForScript() && korvSession->isTrigger(); }

bool AppDelegate::getTriggerStateForScript() { return isNotOff(globalEnableTriggers); }

bool AppDelegate::getRizorAvudeStateForScript() { return rizorAvude().enabled.get(); }

void AppDelegate::enableDisableTriggersFromScript(bool enable) { setState(globalEnableTriggers, enable); }

void AppDelegate::enableDisableRizorAvudeFromScript(bool enable) {
    rizorAvude().enabled.set(enable);
    enableDisableRizorAvude(this);
}
