// The controller's side of the screen lock: what the running session tells
// it, and the operations the idle sampler, the closed-display feature and
// the tests call by name.

#include <memory>
#include <string>

#include "app/AppDelegate.h"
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

class ControllerScreenLockSession final : public ScreenLockSession {
public:
    explicit ControllerScreenLockSession(AppDelegate& app) : app_(app) {}

    bool sessionActive() const override { return app_.korvSession && app_.korvSession->isActive(); }
    bool screenLocked() const override { return app_.korvValues->isScreenLocked(); }
    bool remoteUserConnected() const override { return app_.korvValues->isRemoteUserConnected(); }
    uint64_t idleSeconds() const override { return app_.idleWatch().idleSeconds(); }
    uint64_t secondsSinceInput() const override { return app_.idleWatch().secondsSinceInput(); }
    bool displayJustOpened() const override { return app_.closedDisplay().displayJustOpened; }
    void endDisplayOpenedGrace() override { app_.closedDisplay().endGracePeriod(); }
    bool locksOnLidClose() const override { return app_.closedDisplay().lockOnClose.get(); }
    void stopLockingOnLidClose() override { app_.closedDisplay().lockOnClose.set(false); }
    bool displayMaySleep() const override { return app_.korvSession->returnCanDisplaySleep(); }
    void allowDisplaySleepInSession(bool allowed) override {
        if (app_.status().csMenu_AllowDispSleep) {
            app_.status().csMenu_AllowDispSleep->setState(allowed ? platform::ui::ControlState::On
                                                         : platform::ui::ControlState::Off);
        }
        app_.status().enableDisableDisplaySleepFromMenu(app_.status().csMenu_AllowDispSleep.get());
    }
    void savePreferences() override { app_.savePreferences(&app_); }
    void showSheet(const std::shared_ptr<platform::ui::Alert>& alert,
                   std::function<void(int64_t response)> reply) override {
        showPreferencesSheet(app_, alert, std::move(reply));
    }
    void openPermissionSettings(const std::optional<std::string>& page) override {
        ::openPermissionSettings(app_.platform(), page);
    }
    void endSheet() override { app_.endAnySheet(&app_); }
    void showMessage(const std::string& title, const std::string& body) override {
        KorvAlert::displayAlert(app_.platform(), title, body);
    }
    void trace(const char* operation, bool entering) override {
        app_.featureTracer_->trace(operation, entering);
    }

private:
    AppDelegate& app_;
};

}  // namespace

// Made with the controller: the preference panes and the status menu give it its controls.
void AppDelegate::makeScreenLock() {
    screenLockSession_ = std::make_unique<ControllerScreenLockSession>(*this);
    screenLock_ = std::make_unique<ScreenLock>(platform_, *platform_.defaults, *screenLockSession_);
}

void AppDelegate::checkIfScreenShouldLockForIdle() { screenLock_->lockIfIdle(); }

void AppDelegate::lockScreen() { screenLock_->lock(); }
