/*
 * Starts the system screen saver once a session has been idle for its delay, and drives the
 * Sessions controls for that choice. The stored preferences (allowed, the delay's slider step and
 * the exception list) are copied into sessionAllows and sessionExceptions when a session starts,
 * by takeSessionValues and takeSessionExceptions. A session started by a trigger takes the
 * trigger's values instead. startIfDue then reads the idle facts from ScreenSaverSession on each
 * call and leaves the decision to screenSaverShouldStart. showAllowed and showDelay repaint the
 * slider, its label and the exceptions button from the stored values.
 */
#include "features/screen_saver/ScreenSaver.h"

#include <algorithm>
#include <string>

#include "core/PreferenceKeys.h"
#include "core/SettingDeclaration.h"
#include "features/screen_saver/ScreenSaverDelay.h"
#include "features/screen_saver/ScreenSaverExceptionNames.h"
#include "features/screen_saver/ScreenSaverRule.h"
#include "platform/Platform.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/system/ScreenSaver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"

namespace ui = platform::ui;

namespace {

// An exact, case-sensitive match against each name in turn.
bool namesContain(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

namespace {

constexpr SettingDeclaration kSaverAllowScreenSaver{
    .key = PrefKey::AllowScreenSaver, .kind = StoredKind::Flag, .savedWithWindow = true};
// The delay is stored as the slider's step, not in seconds: screenSaverDelaySeconds turns it into
// the idle threshold, and screenSaverSliderMinutes turns it into the label's minutes.
constexpr SettingDeclaration kSaverScreenSaverDelay{
    .key = PrefKey::ScreenSaverDelay, .kind = StoredKind::Number, .number = 5, .savedWithWindow = true};

}  // namespace

const SettingDeclarations& ScreenSaver::declaredSettings() {
    static const SettingDeclarations all{&kSaverAllowScreenSaver, &kSaverScreenSaverDelay};
    return all;
}

ScreenSaver::ScreenSaver(platform::Platform& platform, platform::UserDefaults& store, ScreenSaverSession& session)
    : allowed(store, kSaverAllowScreenSaver.key),
      delayStep(store, kSaverScreenSaverDelay.key),
      exceptions(store, PrefKey::ScreenSaverExceptions),
      platform_(platform),
      session_(session) {}

void ScreenSaver::bindControls() {
    allowBinding_ = ui::bindCheckbox(allowBox, allowed);
    delayBinding_ = ui::bindWholeNumber(delaySlider, delayStep);
}

// A trigger session waits for its trigger's step, and any other session waits for the stored
// slider step, so both go through the same conversion.
int64_t ScreenSaver::sessionDelayStep() const {
    return session_.isTrigger() ? session_.triggerDelayStep() : delayStep.get();
}

void ScreenSaver::startIfDue() {
    // While the saver is already running there is nothing to start, and none of the session's
    // facts is read.
    if (running) {
        return;
    }
    ScreenSaverInputs in;
    in.delay = screenSaverDelaySeconds(sessionDelayStep());
    in.idleSeconds = session_.idleSeconds();
    // Below the delay the person counts as active, so the lid's grace period ends here, and the
    // costlier facts below are never gathered.
    if (in.idleSeconds < in.delay) {
        session_.endDisplayOpenedGrace();
        return;
    }
    in.secondsSinceInput = session_.secondsSinceInput();
    in.displayJustOpened = session_.displayJustOpened();
    // The running names are fetched only when the session has exceptions; with none,
    // exceptionRunning stays at its default.
    if (!sessionExceptions.empty()) {
        const std::vector<std::string> names = session_.runningNames();
        in.exceptionRunning = std::any_of(sessionExceptions.begin(), sessionExceptions.end(),
                                          [&](const std::string& name) { return namesContain(names, name); });
    }
    // An answer still awaited holds the saver back: the check runs again each second, and decides once it comes.
    in.remoteExceptionConnected =
        namesContain(sessionExceptions, kRemoteConnectionsException) && session_.remoteUserConnected().value_or(true);
    in.screenLocked = session_.screenLocked();
    in.closedLidWithoutScreen = session_.closedLidWithoutScreen();
    if (!screenSaverShouldStart(in)) {
        return;
    }
    platform_.log->write("System has been idle for " + std::to_string(in.idleSeconds) +
                         "s, screensaver set to start after " + std::to_string(static_cast<int64_t>(in.delay)) +
                         "s, starting screensaver");
    // Without a platform screen saver only the log line is written.
    if (platform_.screenSaver) {
        platform_.screenSaver->start();
    }
}

// A trigger session can only switch sessionAllows on here; a trigger that does not allow the saver
// leaves whatever value the field already holds.
void ScreenSaver::takeSessionValues() {
    if (session_.isTrigger()) {
        if (session_.triggerAllowsScreenSaver()) {
            sessionAllows = true;
        }
    } else {
        sessionAllows = allowed.get();
    }
}

void ScreenSaver::takeSessionExceptions() {
    sessionExceptions = screenSaverExceptionNames(session_.isTrigger() ? session_.triggerExceptions() : exceptions.get());
}

// Half opacity dims the slider and label while the saver is not allowed, alongside disabling the
// slider and the exceptions button.
void ScreenSaver::showAllowed() {
    const bool on = allowed.get();
    if (delaySlider) {
        delaySlider->setEnabled(on);
        delaySlider->setAlphaValue(on ? 1.0 : 0.5);
    }
    if (exceptionsButton) {
        exceptionsButton->setEnabled(on);
    }
    if (delayLabel) {
        delayLabel->setAlphaValue(on ? 1.0 : 0.5);
    }
}

void ScreenSaver::showDelay() {
    if (!delayLabel) {
        return;
    }
    // The label shows the stored step, not the running session's, converted to whole minutes.
    delayLabel->setStringValue(delayText(screenSaverSliderMinutes(static_cast<double>(delayStep.get()))));
}

// Splits the minutes into hours and minutes: 90 gives (90 / 60) % 60 = 1 hour and 90 % 60 = 30
// minutes, each followed by its localized abbreviation and then the localized "of inactivity"
// text.
std::string ScreenSaver::delayText(int64_t minutes) const {
    const platform::StringsTable& strings = *platform_.strings;
    return platform::format("%i%@ %i%@ %@",
                            {(minutes / 60) % 60, strings.localized("duration_abbrv_hours_h"), minutes % 60,
                             strings.localized("duration_abbrv_minutes_m"), strings.localized("gen_use_of_inactivity")});
}
