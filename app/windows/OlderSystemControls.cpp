// Before 10.14 the screen lock and the cursor mover cannot work: their
// controls are hidden and forced off after the preferences are loaded, so the
// next save stores them off; some pickers keep the light look there.

#include "app/AppDelegate.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/idle/CursorMover.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_lock/ScreenLock.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;

namespace {

// The status menu's item whose custom view shows the end-of-session shortcut.
constexpr int64_t kEndShortcutItemTag = -93;

bool isOlderSystem(const AppDelegate& app) {
    return !app.platform().application->systemVersion().isAtLeast(10, 14);
}

}  // namespace

void AppDelegate::removeLockAndCursorControlsOnOlderSystems() {
    if (!isOlderSystem(*this)) {
        return;
    }
    closedDisplay().lockOnClose.set(false);
    const ScreenLock::Controls& lock = screenLock_->controls;
    screenLock_->usesMouse.set(false);
    screenLock_->afterInactivity.set(false);
    const CursorMover::Controls& mover = cursorMover_->controls;
    cursorMover_->moves.set(false);
    cursorMover_->stopWhenAway.set(false);
    for (const auto& box : {closedDisplay().controls.lockOnClose, lock.usesMouse, lock.afterInactivity, lock.quickPreference,
                            mover.stopWhenAway, mover.moves}) {
        if (box) {
            box->setEnabled(false);
            box->setState(ui::ControlState::Off);
        }
    }
    if (lock.inactivityDelay) {
        lock.inactivityDelay->setEnabled(false);
    }
    for (const auto& view : std::initializer_list<platform::Ref<ui::View>>{
             closedDisplay().controls.lockOnClose, lock.usesMouse, lock.inactivityRow, lock.heading, lock.quickPreference,
             mover.group, mover.heading}) {
        if (view) {
            view->setHidden(true);
        }
    }
    if (status().statusMenu) {
        if (const auto item = status().statusMenu->itemWithTag(kEndShortcutItemTag)) {
            item->setView(nullptr);
        }
    }
}

void AppDelegate::useLightAppearanceOnOlderSystems() {
    if (!isOlderSystem(*this)) {
        return;
    }
    if (runningApps().runningAppTable) {
        runningApps().runningAppTable->setAppearance(ui::Appearance::Light);
    }
    if (triggers().triggerConfigPopver) {
        triggers().triggerConfigPopver->setAppearance(ui::Appearance::Light);
    }
}
