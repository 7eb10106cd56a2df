// Before 10.14 the screen lock and the cursor mover cannot work: their
// controls are hidden and forced off after the preferences are loaded, so the
// next save stores them off; some pickers keep the light look there.

#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/ui/View.h"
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

// True below 10.14 by the application's reported system version; both methods below return at once
// otherwise, so on 10.14 and later they change nothing.
bool isOlderSystem(const ControllerParts& app) {
    return !app.platform().application->systemVersion().isAtLeast(10, 14);
}

}  // namespace

void WindowControl::removeLockAndCursorControlsOnOlderSystems() {
    if (!isOlderSystem(app_)) {
        return;
    }
    // Each setting is forced to false here, and its checkbox is shown Off in the loop below, so
    // the stored values and the controls agree.
    app_.closedDisplay().lockOnClose.set(false);
    const ScreenLock::Controls& lock = app_.screenLock_->controls;
    app_.screenLock_->usesMouse.set(false);
    app_.screenLock_->afterInactivity.set(false);
    const CursorMover::Controls& mover = app_.cursorMover_->controls;
    app_.cursorMover_->moves.set(false);
    app_.cursorMover_->stopWhenAway.set(false);
    // Each box is disabled as well as set Off, so it cannot be switched back on even where its own
    // view is not in the hidden list; null outlets are skipped.
    for (const auto& box : {app_.closedDisplay().controls.lockOnClose, lock.usesMouse, lock.afterInactivity,
                            lock.quickPreference, mover.stopWhenAway, mover.moves}) {
        if (box) {
            box->setEnabled(false);
            box->setState(ui::ControlState::Off);
        }
    }
    // The delay field is only disabled here; it goes out of sight with lock.inactivityRow in the
    // loop below.
    if (lock.inactivityDelay) {
        lock.inactivityDelay->setEnabled(false);
    }
    // The element type is spelled out because the members are refs to different control and view
    // types, which a bare braced list could not deduce to one type.
    for (const auto& view : std::initializer_list<platform::Ref<ui::View>>{
             app_.closedDisplay().controls.lockOnClose, lock.usesMouse, lock.inactivityRow, lock.heading,
             lock.quickPreference, mover.group, mover.heading}) {
        if (view) {
            view->setHidden(true);
        }
    }
    // Only the custom view is removed: the item with this tag stays in the status menu.
    if (app_.status().statusMenu) {
        if (const auto item = app_.status().statusMenu->itemWithTag(kEndShortcutItemTag)) {
            item->setView(nullptr);
        }
    }
}

// Only the running-app table and the trigger criterion popover get the Light appearance, each
// skipped when its outlet is null.
void WindowControl::useLightAppearanceOnOlderSystems() {
    if (!isOlderSystem(app_)) {
        return;
    }
    if (app_.runningApps().runningAppTable) {
        app_.runningApps().runningAppTable->setAppearance(ui::Appearance::Light);
    }
    if (app_.triggers().triggerConfigPopver) {
        app_.triggers().triggerConfigPopver->setAppearance(ui::Appearance::Light);
    }
}
