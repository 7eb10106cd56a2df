// Locking the screen after inactivity during a session and when the lid
// closes, through the login session's lock, with the permission it needs.

#include "features/screen_lock/ScreenLock.h"

#include "core/PreferenceKeys.h"
#include "core/SettingDeclaration.h"
#include "features/StoredChoice.h"
#include "features/screen_lock/IdleLock.h"
#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/system/LoginSession.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/EnableIfPresent.h"
#include "platform/ui/PopUpButton.h"

namespace ui = platform::ui;

namespace {


}  // namespace

namespace {

// The four declarations are listed by declaredSettings; each is saved with the window, and the
// three flags carry caption keys for their own boxes.
constexpr CheckboxDeclaration kLockLockScreenAfterInactivity{{
    .key = PrefKey::LockScreenAfterInactivity, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_sess_lock_after_inactivity"}};
// Registered default of 60 seconds, which repairStoredChoices falls back to when the stored delay
// is not one of the pop-up's tags.
constexpr SettingDeclaration kLockLockScreenInactivityDelay{
    .key = PrefKey::LockScreenInactivityDelay, .kind = StoredKind::Number, .number = 60, .savedWithWindow = true};
constexpr CheckboxDeclaration kLockScreenLockUsesMouseActivity{{.key = PrefKey::ScreenLockUsesMouseActivity,
                                                              .kind = StoredKind::Flag,
                                                              .savedWithWindow = true,
                                                              .caption = "pref_sess_lock_uses_mouse"}};
constexpr CheckboxDeclaration kLockAllowDisplaySleepWhenLocked{{.key = PrefKey::AllowDisplaySleepWhenLocked,
                                                              .kind = StoredKind::Flag,
                                                              .savedWithWindow = true,
                                                              .caption = "pref_sess_locked_allows_display_sleep"}};

}  // namespace

const SettingDeclarations& ScreenLock::declaredSettings() {
    static const SettingDeclarations all{
        &kLockLockScreenAfterInactivity, &kLockLockScreenInactivityDelay, &kLockScreenLockUsesMouseActivity,
        &kLockAllowDisplaySleepWhenLocked};
    return all;
}

// The three checkbox settings take the strings table for their captions, while the delay is a
// plain setting that bindControls ties to the pop-up.
ScreenLock::ScreenLock(platform::Platform& platform, platform::UserDefaults& store, ScreenLockSession& session)
    : afterInactivity(store, platform.strings.get(), kLockLockScreenAfterInactivity),
      inactivityDelay(store, kLockLockScreenInactivityDelay.key),
      usesMouse(store, platform.strings.get(), kLockScreenLockUsesMouseActivity),
      allowsDisplaySleep(store, platform.strings.get(), kLockAllowDisplaySleepWhenLocked),
      platform_(platform),
      session_(session) {}

void ScreenLock::bindControls() {
    // The binding is kept in bindings_, so it stays alive as long as this object.
    bindings_.push_back(ui::bindSelectedTag(controls.inactivityDelay, inactivityDelay));
}

void ScreenLock::repairStoredChoices() { repairSelectedTag(*platform_.log, controls.inactivityDelay.get(), inactivityDelay); }

// Gathers the session's facts and lets idleLockStep choose. With a delay of 60, 75 idle seconds,
// usesMouse on and 30 seconds since input, the input is not quiet, so nothing happens; with 40
// idle seconds the step is UserActive.
void ScreenLock::lockIfIdle() {
    IdleLockInputs inputs;
    inputs.screenLocked = session_.screenLocked();
    inputs.delay = static_cast<uint64_t>(inactivityDelay.get());
    inputs.idleSeconds = session_.idleSeconds();
    inputs.secondsSinceInput = session_.secondsSinceInput();
    inputs.usesMouse = usesMouse.get();
    inputs.displayJustOpened = session_.displayJustOpened();
    // The remote question is asked only when a lock is possible; otherwise remoteUser stays false,
    // which idleLockStep never reaches in those cases.
    if (!inputs.screenLocked && inputs.idleSeconds >= inputs.delay) {
        // An answer still awaited holds the lock back: the check runs again each second, and decides once it comes.
        inputs.remoteUser = session_.remoteUserConnected().value_or(true);
    }
    switch (idleLockStep(inputs)) {
        case IdleLockStep::UserActive:
            // Activity below the delay ends the grace period that follows the lid opening.
            session_.endDisplayOpenedGrace();
            break;
        case IdleLockStep::Lock:
            // Asked again: the lock may have come while the facts were read.
            if (!session_.screenLocked()) {
                lock();
            }
            break;
        case IdleLockStep::Nothing:
            break;
    }
}

void ScreenLock::lock() {
    session_.trace("lockScreen", true);
    lockOrSayWhyNot();
    session_.trace("lockScreen", false);
}

// The false argument of canLockScreen is passed here, while locking itself passes true; a settings
// page that grants locking is also enough to offer the option.
bool ScreenLock::canBeOffered() const {
    platform::system::LoginSession* login = platform_.loginSession.get();
    return login && (login->canLockScreen(false) || login->lockPermissionSettingsPage());
}

void ScreenLock::lockOrSayWhyNot() {
    platform::system::LoginSession* login = platform_.loginSession.get();
    // lockScreen is called only after canLockScreen(true) agrees; otherwise the options are
    // switched off and the alert below is shown.
    if (login && login->canLockScreen(true)) {
        login->lockScreen();
        return;
    }
    // The alert below says why: switching the options off asks for no permission.
    answering_ = true;
    session_.stopLockingOnLidClose();
    usesMouse.set(false);
    afterInactivity.set(false);
    answering_ = false;
    // The delay and mouse rows are greyed like updateOptions would, since lock after inactivity is
    // now off.
    ui::enableIfPresent(controls.usesMouse, false);
    ui::enableIfPresent(controls.inactivityDelay, false);
    session_.showMessage(platform_.strings->localized("alert_lck_scrn_fail_title"),
                         platform_.strings->localized("alert_lck_scrn_fail_body"));
}

void ScreenLock::watchSettings(platform::Setting<bool>& locksOnLidClose) {
    // Any change of either preference is handled the same way; the old and new values are ignored.
    const auto follow = [this](const bool&, const bool&) {
        if (!answering_) {
            preferenceChanged();
        }
    };
    afterInactivity.observe(follow);
    locksOnLidClose.observe(follow);
}

void ScreenLock::preferenceChanged() {
    session_.trace("enableDisableScreenLock", true);
    // answering_ covers askPermissionOrSave, so its own switching off of the preferences does not
    // re-enter this method through the observers.
    answering_ = true;
    askPermissionOrSave();
    answering_ = false;
    // Runs after the permission step, so the delay and mouse rows follow the final value,
    // including one switched off for lack of permission.
    updateOptions();
    session_.trace("enableDisableScreenLock", false);
}

void ScreenLock::askPermissionOrSave() {
    // Either lock preference being on needs the lock to work; with both off the choice is simply
    // saved.
    if (session_.locksOnLidClose() || afterInactivity.get()) {
        platform::system::LoginSession* login = platform_.loginSession.get();
        if (login && login->canLockScreen(true)) {
            session_.savePreferences();
        } else {
            session_.stopLockingOnLidClose();
            afterInactivity.set(false);
            // The sheet already on screen says it all: asked again meanwhile
            // (the box ticked once more) stacks no copy of it.
            if (permissionAlert_ && permissionAlert_->isUp()) return;
            const platform::StringsTable& strings = *platform_.strings;
            auto alert = std::make_shared<ui::Alert>(*platform_.application);
            alert->setMessageText(strings.localized("lck_scrn_request_title"));
            // Only a desktop with a settings page that grants locking asks for
            // a permission; elsewhere no permission is involved: the desktop
            // offers no lock, which no setting changes.
            const bool grantable = login && login->lockPermissionSettingsPage();
            if (grantable) {
                alert->setInformativeText(strings.localized("lck_scrn_request_body"));
                alert->addButtonWithTitle(strings.localized("alert_open_sys_prefs"));
                alert->addButtonWithTitle(strings.localized("gen_use_cancel"));
            } else {
                alert->setInformativeText(strings.localized("lck_scrn_unavailable_body"));
                alert->addButtonWithTitle(strings.localized("alert_ok_button_title"));
            }
            // Kept so that a second request while this sheet is up returns early instead of
            // stacking another one.
            permissionAlert_ = alert;
            // Only the grantable sheet has two buttons, so only its reply goes to permissionReply;
            // the single OK button just ends the sheet.
            session_.showSheet(alert, [this, grantable](int64_t response) {
                if (grantable) {
                    permissionReply(response);
                } else {
                    session_.endSheet();
                }
            });
        }
    } else {
        session_.savePreferences();
    }
}

void ScreenLock::permissionReply(int64_t response) {
    // The first button is "open system preferences"; the page is looked up again at reply time,
    // and nullopt is passed without a login session.
    if (response == ui::AlertResponse::FirstButton) {
        session_.openPermissionSettings(platform_.loginSession ? platform_.loginSession->lockPermissionSettingsPage()
                                                               : std::nullopt);
    } else {
        session_.endSheet();
    }
}

void ScreenLock::updateOptions() {
    const bool on = afterInactivity.get();
    ui::enableIfPresent(controls.inactivityDelay, on);
    ui::enableIfPresent(controls.usesMouse, on);
    if (!on) {
        // The mouse option is cleared whenever the lock after inactivity is off, so it never stays
        // ticked behind a disabled box.
        usesMouse.set(false);
    }
}

// Runs only while the preference is on and a session is active. If the display may already sleep,
// that is noted and nothing changes; otherwise display sleep is switched on and switched back at
// unlock.
void ScreenLock::screenDidLock() {
    if (!allowsDisplaySleep.get() || !session_.sessionActive()) {
        return;
    }
    auto& log = *platform_.log;
    log.write("Screen locked... checking if display can sleep...");
    lockedThisSession_ = true;
    if (session_.displayMaySleep()) {
        displaySleepAllowedAtLock_ = true;
        return;
    }
    log.write("Display cannot sleep, enabling display sleep...");
    displaySleepAllowedAtLock_ = false;
    session_.allowDisplaySleepInSession(true);
}

void ScreenLock::screenDidUnlock() {
    if (!allowsDisplaySleep.get() || !session_.sessionActive()) {
        return;
    }
    platform_.log->write("Screen unlocked... checking if display should be allowed to sleep...");
    // Only what a lock of this session released is given back: an earlier
    // session's lock says nothing about this one's display.
    if (!lockedThisSession_ || displaySleepAllowedAtLock_) {
        return;
    }
    lockedThisSession_ = false;
    session_.allowDisplaySleepInSession(false);
}
