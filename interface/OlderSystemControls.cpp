// Before 10.14 the screen lock and the cursor mover cannot work: their
// controls are hidden and forced off after the preferences are loaded, so the
// next save stores them off; some pickers keep the light look there.

#include "app/AppDelegate.h"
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
    for (const auto& box : {closedDisplay().controls.lockOnClose, pSess_LockUsesMouse, pSess_LockOnInactivity, qp_LckScrn,
                            pSess_StopMoveMouse, pSess_MoveMouse}) {
        if (box) {
            box->setEnabled(false);
            box->setState(ui::ControlState::Off);
        }
    }
    if (pSess_LockOnInactivityDelay) {
        pSess_LockOnInactivityDelay->setEnabled(false);
    }
    for (const auto& view : std::initializer_list<platform::Ref<ui::View>>{
             closedDisplay().controls.lockOnClose, pSess_LockUsesMouse, pSess_LckScrnControls, pSess_LockScreenLabel, qp_LckScrn,
             mouseMoveStckVw, mouseMoveStckVwLbl}) {
        if (view) {
            view->setHidden(true);
        }
    }
    if (statusMenu) {
        if (const auto item = statusMenu->itemWithTag(kEndShortcutItemTag)) {
            item->setView(nullptr);
        }
    }
}

void AppDelegate::useLightAppearanceOnOlderSystems() {
    if (!isOlderSystem(*this)) {
        return;
    }
    if (runningAppTable) {
        runningAppTable->setAppearance(ui::Appearance::Light);
    }
    if (triggerConfigPopver) {
        triggerConfigPopver->setAppearance(ui::Appearance::Light);
    }
}
