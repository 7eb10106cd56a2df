// Locking the screen after inactivity during a session and when the lid
// closes, through the login session's lock, with the permission it needs.

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "features/screen_lock/IdleLock.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/Strings.h"

namespace ui = platform::ui;

namespace {

void switchOff(const platform::Ref<ui::Button>& box) {
    if (box) box->setState(ui::ControlState::Off);
}

}  // namespace

void AppDelegate::checkIfScreenShouldLockForIdle() {
    IdleLockInputs inputs;
    inputs.screenLocked = korvValues->isScreenLocked();
    inputs.delay = static_cast<uint64_t>(pSess_LockOnInactivityDelay ? pSess_LockOnInactivityDelay->selectedTag() : -1);
    inputs.idleSeconds = systemIdleTime;
    inputs.secondsSinceInput = secsSinceLastHIDEvent;
    inputs.usesMouse = isNotOff(pSess_LockUsesMouse);
    inputs.displayJustOpened = closedDisplay().displayJustOpened;
    if (!inputs.screenLocked && inputs.idleSeconds >= inputs.delay) {
        inputs.remoteUser = korvValues->isRemoteUserConnected();
    }
    switch (idleLockStep(inputs)) {
        case IdleLockStep::UserActive:
            closedDisplay().endGracePeriod();
            break;
        case IdleLockStep::Lock:
            // Asked again: the lock may have come while the facts were read.
            if (!korvValues->isScreenLocked()) {
                lockScreen();
            }
            break;
        case IdleLockStep::Nothing:
            break;
    }
}

void AppDelegate::lockScreen() {
    DebugScope scope(*this, "lockScreen");
    platform::system::LoginSession* session = platform_.loginSession.get();
    if (session && session->canLockScreen(true)) {
        session->lockScreen();
        return;
    }
    closedDisplay().lockOnClose.set(false);
    switchOff(pSess_LockUsesMouse);
    switchOff(pSess_LockOnInactivity);
    if (pSess_LockUsesMouse) pSess_LockUsesMouse->setEnabled(false);
    if (pSess_LockOnInactivityDelay) pSess_LockOnInactivityDelay->setEnabled(false);
    KorvAlert::displayAlert(platform_, platform_.strings->localized("alert_lck_scrn_fail_title"),
                            platform_.strings->localized("alert_lck_scrn_fail_body"));
}

void AppDelegate::enableDisableScreenLock(platform::Object*) {
    DebugScope scope(*this, "enableDisableScreenLock");
    if (closedDisplay().lockOnClose.get() || isNotOff(pSess_LockOnInactivity)) {
        platform::system::LoginSession* session = platform_.loginSession.get();
        if (session && session->canLockScreen(true)) {
            savePreferences(this);
        } else {
            closedDisplay().lockOnClose.set(false);
            switchOff(pSess_LockOnInactivity);
            const platform::StringsTable& strings = *platform_.strings;
            auto alert = std::make_shared<ui::Alert>(*platform_.application);
            alert->setMessageText(strings.localized("lck_scrn_request_title"));
            // Only a desktop with a settings page that grants locking asks for
            // a permission; elsewhere no permission is involved: the desktop
            // offers no lock, which no setting changes.
            const bool grantable = session && session->lockPermissionSettingsPage();
            if (grantable) {
                alert->setInformativeText(strings.localized("lck_scrn_request_body"));
                alert->addButtonWithTitle(strings.localized("alert_open_sys_prefs"));
                alert->addButtonWithTitle(strings.localized("gen_use_cancel"));
            } else {
                alert->setInformativeText(strings.localized("lck_scrn_unavailable_body"));
                alert->addButtonWithTitle(strings.localized("alert_ok_button_title"));
            }
            const std::weak_ptr<platform::Object> controller = weak_from_this();
            alert->beginSheetModal(prefsWindow, [controller, grantable](int64_t response) {
                const auto app = std::static_pointer_cast<AppDelegate>(controller.lock());
                if (app && grantable) {
                    app->handleLockPermissionReply(response);
                } else if (app) {
                    app->endAnySheet(app.get());
                }
            });
        }
    } else {
        savePreferences(this);
    }
    const bool afterInactivity = isNotOff(pSess_LockOnInactivity);
    if (pSess_LockOnInactivityDelay) pSess_LockOnInactivityDelay->setEnabled(afterInactivity);
    if (pSess_LockUsesMouse) {
        pSess_LockUsesMouse->setEnabled(afterInactivity);
        if (!afterInactivity) switchOff(pSess_LockUsesMouse);
    }
}

void AppDelegate::handleLockPermissionReply(int64_t response) {
    if (response == ui::AlertResponse::FirstButton) {
        openPermissionSettings(platform_.loginSession ? platform_.loginSession->lockPermissionSettingsPage()
                                                      : std::nullopt);
    } else {
        endAnySheet(this);
    }
}
