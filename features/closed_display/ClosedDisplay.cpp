// The closed-display feature's settings, their controls and the one decision
// on closed-display mode, plus the two boxes that allow sleep with the lid
// closed: the preference, which reaches a running single-use session at once,
// and the trigger editor's, which only warns when it is switched off.

#include "features/closed_display/ClosedDisplay.h"

#include "core/PreferenceKeys.h"
#include "core/SettingDeclaration.h"
#include "features/StoredChoice.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace ui = platform::ui;

namespace {

// CheckboxSetting keeps a reference to its declaration, so these must outlive every setting made
// from them; as file-scope constexpr objects, they do.
constexpr CheckboxDeclaration kLidAllowClosedDisplaySleep{{
    .key = PrefKey::AllowClosedDisplaySleep, .kind = StoredKind::Flag, .number = 1, .savedWithWindow = true,
    .caption = "pref_gen_allow_closed_display_sleep", .helpTopic = 41}};
constexpr CheckboxDeclaration kLidLockScreenForClosedDisplay{{
    .key = PrefKey::LockScreenForClosedDisplay, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_sess_lock_on_lid_close"}};
constexpr CheckboxDeclaration kLidEnableClosedDisplayWarning{{
    .key = PrefKey::EnableClosedDisplayWarning, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_cdm_warning_tone"}};
constexpr CheckboxDeclaration kLidRepeatClosedDisplayWarning{{
    .key = PrefKey::RepeatClosedDisplayWarning, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_cdm_repeat_tone"}};
// The number settings have no box of their own; their pop-ups are bound to them by tag in
// bindControls.
constexpr SettingDeclaration kLidRepeatIntervalForClosedDisplayWarning{
    .key = PrefKey::RepeatIntervalForClosedDisplayWarning, .kind = StoredKind::Number, .number = 300,
    .savedWithWindow = true};
constexpr CheckboxDeclaration kLidAdjustVolumeForClosedDisplayWarning{{
    .key = PrefKey::AdjustVolumeForClosedDisplayWarning, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_cdm_adjust_volume"}};
constexpr SettingDeclaration kLidVolumeLevelForClosedDisplayWarning{
    .key = PrefKey::VolumeLevelForClosedDisplayWarning, .kind = StoredKind::Number, .number = 5, .savedWithWindow = true};
// No control is built from this declaration in this feature; it appears only in declaredSettings.
constexpr SettingDeclaration kLidSuppressClosedDisplayWarning{
    .key = PrefKey::SuppressClosedDisplayWarning, .kind = StoredKind::Truth};

}  // namespace

const SettingDeclarations& ClosedDisplay::declaredSettings() {
    // Built once on the first call; the list holds pointers to the file-scope declarations.
    static const SettingDeclarations all{
        &kLidAllowClosedDisplaySleep, &kLidLockScreenForClosedDisplay, &kLidEnableClosedDisplayWarning,
        &kLidRepeatClosedDisplayWarning, &kLidRepeatIntervalForClosedDisplayWarning,
        &kLidAdjustVolumeForClosedDisplayWarning, &kLidVolumeLevelForClosedDisplayWarning,
        &kLidSuppressClosedDisplayWarning};
    return all;
}

// platform.strings may be null, in which case each box is titled with its caption key.
ClosedDisplay::ClosedDisplay(platform::Platform& platform, platform::UserDefaults& store,
                             ClosedDisplaySession& session)
    : allowSleep(store, platform.strings.get(), kLidAllowClosedDisplaySleep),
      lockOnClose(store, platform.strings.get(), kLidLockScreenForClosedDisplay),
      playTone(store, platform.strings.get(), kLidEnableClosedDisplayWarning),
      repeatTone(store, platform.strings.get(), kLidRepeatClosedDisplayWarning),
      repeatInterval(store, kLidRepeatIntervalForClosedDisplayWarning.key),
      adjustVolume(store, platform.strings.get(), kLidAdjustVolumeForClosedDisplayWarning),
      toneVolume(store, kLidVolumeLevelForClosedDisplayWarning.key),
      platform_(platform),
      session_(session) {
    // One handler serves all three settings; it ignores the old and new values and recomputes
    // enabling.
    const auto follow = [this](const bool&, const bool&) { updateToneOptions(); };
    // The tokens are stored in the order playTone, repeatTone, adjustVolume, and the destructor
    // unobserves them by that index.
    toneOptionObservers_ = {playTone.observe(follow), repeatTone.observe(follow), adjustVolume.observe(follow)};
}

// Whatever of the feature still waits on the run loop is stopped first.
ClosedDisplay::~ClosedDisplay() {
    // Bindings are dropped and observers removed before the timers are invalidated.
    bindings_.clear();
    playTone.unobserve(toneOptionObservers_[0]);
    repeatTone.unobserve(toneOptionObservers_[1]);
    adjustVolume.unobserve(toneOptionObservers_[2]);
    // Pointers to the timer members let a timer that never started be skipped.
    for (const auto* timer : {&toneTimer_, &gracePeriodTimer_}) {
        if (*timer) {
            (*timer)->invalidate();
        }
    }
}

void ClosedDisplay::bindControls() {
    // Each call appends new bindings, and the controls must already exist.
    bindings_.push_back(ui::bindSelectedTag(controls.repeatInterval, repeatInterval));
    bindings_.push_back(ui::bindSelectedTag(controls.toneVolume, toneVolume));
    // Sets the enabled state now, without waiting for one of the three settings to change.
    updateToneOptions();
}

void ClosedDisplay::repairStoredChoices() {
    // platform_.log is dereferenced, so the platform must have a log.
    repairSelectedTag(*platform_.log, controls.repeatInterval.get(), repeatInterval);
    repairSelectedTag(*platform_.log, controls.toneVolume.get(), toneVolume);
}

// The tone's options apply only while the tone is on; switched off they keep
// their values.
void ClosedDisplay::updateToneOptions() {
    // A generic lambda, so it suits any control type, and it skips absent controls.
    const auto enable = [](const auto& control, bool enabled) {
        if (control) {
            control->setEnabled(enabled);
        }
    };
    const bool tone = playTone.get();
    enable(controls.repeatTone, tone);
    enable(controls.adjustVolume, tone);
    // For example, with the tone on and repeat off, the repeat and volume boxes are enabled and
    // the interval pop-up is disabled.
    enable(controls.repeatInterval, tone && repeatTone.get());
    enable(controls.toneVolume, tone && adjustVolume.get());
}

ClosedDisplayFacts ClosedDisplay::facts() const {
    // Gathers the session's state, the two override fields and the preference for
    // closedDisplayModeFor.
    return ClosedDisplayFacts{session_.sessionActive(), session_.triggerSession(), menuAllowsSleep,
                              triggerAllowsSleep, allowSleep.get()};
}

void ClosedDisplay::manageMode() {
    auto& log = *platform_.log;
    log.write("Evaluating the need to enable or disable closed-display mode...");
    const ClosedDisplayFacts now = facts();
    // Without a session, the mode is turned off whatever the preference says.
    if (!now.sessionActive) {
        log.write("No active session found, reverting to normal system behavior (disabled) for closed-display mode");
        session_.switchClosedDisplayMode(false);
        return;
    }
    log.write(platform::format("The current session is a %@ session...", {now.triggerSession ? "Trigger" : "single-use"}));
    if (now.menuAllowsSleep) {
        log.write("There is a CDM override in place, using the override value");
    }
    session_.switchClosedDisplayMode(closedDisplayModeFor(now));
    // The menu shows the allowed state only while the mode is off.
    session_.showAllowedInMenu(!session_.closedDisplayModeOn());
}

void ClosedDisplay::watchSettings() {
    // preferenceChanged then runs on every change of the preference, whoever makes it.
    allowSleep.observe([this](const bool&, const bool&) { preferenceChanged(); });
}

void ClosedDisplay::preferenceChanged() {
    // The trace's rows bracket the whole method, early returns included.
    ClosedDisplayTrace trace(session_, "enableDisableLidSleep");
    auto& log = *platform_.log;
    const bool allow = allowSleep.get();
    const bool mode = session_.closedDisplayModeOn();

    // Without a session, the only effect is the warning when sleep is disallowed.
    if (!session_.sessionActive()) {
        // The next single-use session will keep the computer awake with the lid closed.
        if (!allow) {
            session_.warnAboutClosedDisplaySleep();
        }
        return;
    }
    if (session_.triggerSession()) {
        // In a trigger session, the session is told only when allow equals the current mode, for
        // example allow true with the mode on.
        if (allow == mode) {
            session_.tellTriggerSessionDecides(allow);
        }
        return;
    }

    // In a single-use session, the menu override is cleared so that manageMode decides from the
    // preference.
    menuAllowsSleep.reset();
    // When allow is true and the mode is off, or allow is false and the mode is on, only a line is
    // logged. The other two cases call manageMode; with allow false and the mode off, the warning
    // comes first.
    if (allow && !mode) {
        log.write("CDM is already disabled. Not sure what happened here.");
    } else if (!allow && mode) {
        log.write("CDM is already enabled. Not sure what happened here.");
    } else if (!allow) {
        session_.warnAboutClosedDisplaySleep();
        log.write("CDM is not enabled but it should be. Enabling CDM...");
        manageMode();
    } else {
        log.write("CDM is enabled but it should not be. Disabling CDM...");
        manageMode();
    }
}

void ClosedDisplay::triggerBoxChanged(bool allows) {
    // Switching the trigger box changes no mode; turning it off only warns.
    if (!allows) {
        session_.warnAboutClosedDisplaySleep();
    }
}
