// The controller's side of the screen lock: what the running session tells
// it, and the operations the idle sampler, the closed-display feature and
// the tests call by name.

#include <memory>
#include <string>

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/ScreenLockControl.h"
#include "app/windows/WindowControl.h"
#include "interface/status/StatusMenu.h"
#include "interface/debug/DebugScope.h"
#include "app/WhileAlive.h"
#include "features/PermissionSettings.h"
#include "features/FeatureTrace.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/idle/IdleWatch.h"
#include "features/screen_lock/ScreenLock.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/ui/Alert.h"

namespace {

// Gives the screen-lock feature its view of the session, idle times, the closed display and the
// preference sheets, all read live from the controller's parts on each call.
class ControllerScreenLockSession final : public ScreenLockSession {
public:
    explicit ControllerScreenLockSession(ControllerParts& app) : app_(app) {}

    bool sessionActive() const override { return app_.korvSession && app_.korvSession->isActive(); }
    // Read from korvValues on each call rather than from the lock and unlock notices.
    bool screenLocked() const override { return app_.korvValues->isScreenLocked(); }
    std::optional<bool> remoteUserConnected() const override { return app_.korvValues->remoteUserConnection(); }
    // Both times come from the idle watch; the feature chooses which one a rule uses.
    uint64_t idleSeconds() const override { return app_.idleWatch().idleSeconds(); }
    uint64_t secondsSinceInput() const override { return app_.idleWatch().secondsSinceInput(); }
    // The closed-display feature's flag, its grace period and its lock-on-close setting are read
    // and changed here on behalf of the screen lock.
    bool displayJustOpened() const override { return app_.closedDisplay().displayJustOpened; }
    void endDisplayOpenedGrace() override { app_.closedDisplay().endGracePeriod(); }
    bool locksOnLidClose() const override { return app_.closedDisplay().lockOnClose.get(); }
    void stopLockingOnLidClose() override { app_.closedDisplay().lockOnClose.set(false); }
    bool displayMaySleep() const override { return app_.korvSession->returnCanDisplaySleep(); }
    // The menu checkbox is set first, and then the menu's own handler runs with that item, so the
    // handler reads the new state. With no such menu item, the handler receives null.
    void allowDisplaySleepInSession(bool allowed) override {
        if (app_.status().csMenu_AllowDispSleep) {
            app_.status().csMenu_AllowDispSleep->setState(allowed ? platform::ui::ControlState::On
                                                         : platform::ui::ControlState::Off);
        }
        app_.status().enableDisableDisplaySleepFromMenu(app_.status().csMenu_AllowDispSleep.get());
    }
    // Passes the controller as the sender. This does nothing while saving is blocked, as it is
    // once a reset has been confirmed.
    void savePreferences() override { app_.preferences().savePreferences(&app_); }
    void showSheet(const std::shared_ptr<platform::ui::Alert>& alert,
                   std::function<void(int64_t response)> reply) override {
        // The reply gets the sheet's response code once the sheet ends.
        showPreferencesSheet(app_, alert, std::move(reply));
    }
    void openPermissionSettings(const std::optional<std::string>& page) override {
        ::openPermissionSettings(app_.platform(), page);
    }
    void endSheet() override { app_.windows().endAnySheet(&app_); }
    void showMessage(const std::string& title, const std::string& body) override {
        KorvAlert::displayAlert(app_.platform(), title, body);
    }
    void trace(const char* operation, bool entering) override {
        app_.featureTracer_->trace(operation, entering);
    }

private:
    ControllerParts& app_;
};

}  // namespace

// Made with the controller: the preference panes and the status menu give it its controls.
void ScreenLockControl::makeScreenLock() {
    // The session is made first, because the ScreenLock is built with a reference to it and reads
    // the stored settings through the platform defaults, which must exist.
    app_.screenLockSession_ = std::make_unique<ControllerScreenLockSession>(app_);
    app_.screenLock_ =
        std::make_unique<ScreenLock>(app_.platform(), *app_.platform().defaults, *app_.screenLockSession_);
}

// Both calls need makeScreenLock to have run, since they go through screenLock_ without a check.
void ScreenLockControl::checkIfScreenShouldLockForIdle() { app_.screenLock_->lockIfIdle(); }

void ScreenLockControl::lockScreen() { app_.screenLock_->lock(); }
