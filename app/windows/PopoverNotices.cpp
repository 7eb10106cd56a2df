// The popovers' notices. Three popovers carry a small close button in a window
// of its own above them (the exception lists and the criterion popover); only
// one of them is open at a time. The custom-duration popover keeps what was
// typed in it when it closes, and the application that was frontmost before a
// popover opened comes back once no window or popover of ours is left.

#include <memory>

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"
#include "features/general/GeneralPreferences.h"
#include "app/MountTableFollowing.h"
#include "app/WhileAlive.h"
#include "core/ControlReads.h"
#include "core/PreferenceKeys.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/alerts/KorvAlert.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/windows/PopoverCloseButton.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {
constexpr double kPopoverReactivationDelay = 0.1;

ui::Popover* popoverOf(const platform::Notification& notification) {
    return dynamic_cast<ui::Popover*>(notification.object);
}

bool is(const ui::Popover* popover, const Ref<ui::Popover>& outlet) { return popover != nullptr && popover == outlet.get(); }

bool isShown(const Ref<ui::Window>& window) { return window && window->isVisible(); }
bool isShown(const Ref<ui::Popover>& popover) { return popover && popover->isShown(); }
}  // namespace

void AppDelegate::popoverWillShow(const platform::Notification& notification) {
    TriggersPane& pane = triggers();
    DebugScope scope(*debugConsole_, "popoverWillShow");
    ui::Popover* popover = popoverOf(notification);
    if (popover == nullptr) {
        return;
    }
    closePopover(popoverClose().popoverCloseButton.get());

    if (screenSaverExceptions().screenSaverExceptionAppsTable && screenSaverExceptions().screenSaverExceptionAppsTable->superview() != nullptr) {
        screenSaverExceptions().screenSaverExceptionAppsTable->superview()->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    popover->setAnimates(!general_->reduceMotion.get());

    if (popoverClose().carries(popover)) {
        pane.triggerEditor.setSheetControlsEnabled(false);
        const auto& controller = popover->contentViewController();
        if (is(popover, pane.triggerConfigPopver) && controller && pane.triggerType_App &&
            controller->view() == pane.triggerType_App) {
            runningApps().getAppIcons = true;
            runningApps().allowAppAndProcessRefresh = true;
            maintainRunningAppsAndProcesses(this);
        }
        return;
    }
    if (status().statusMenu) {
        status().statusMenu->cancelTracking();
    }
    if (is(popover, runningApps().runningAppsPopover)) {
        runningApps().getAppIcons = true;
        maintainRunningAppsAndProcesses(this);
        KorvAlert::makeKorvaneFrontmost(*platform_.application);
    }
}

void AppDelegate::popoverDidShow(const platform::Notification& notification) {
    DebugScope scope(*debugConsole_, "popoverDidShow");
    ui::Popover* popover = popoverOf(notification);
    if (popover == nullptr) {
        return;
    }
    // The pickers count as shown only now: the processes are read while they are.
    runningApps().tellWhetherProcessesAreRead();
    followMountTable(*this);
    if (popoverClose().carries(popover)) {
        popoverClose().showOn(*popover);
    }
    if (is(popover, customDuration().popover)) {
        popover->window()->makeKeyWindow();
    }
}

void AppDelegate::popoverDidClose(const platform::Notification& notification) {
    TriggersPane& pane = triggers();
    ScreenSaverExceptionLists& exceptionLists = screenSaverExceptions();
    DebugScope scope(*debugConsole_, "popoverDidClose");
    ui::Popover* popover = popoverOf(notification);
    if (popover == nullptr) {
        return;
    }
    if (popoverClose().carries(popover)) {
        PopoverCloseButton::removeFrom(*popover);
    }
    runningApps().tellWhetherProcessesAreRead();
    followMountTable(*this);
    if (is(popover, pane.triggerConfigPopver)) {
        // An IP picker still open ends as if cancelled.
        pane.cancelIPSelectinFromPicker(this);
        pane.triggerEditor.setSheetControlsEnabled(true);
        pane.reactiveTriggerConfig(this);
    }
    if (is(popover, customDuration().popover) && defaults) {
        if (customDuration().timePicker) {
            defaults->setObject(PrefKey::OtherTimeClockLastSelection, platform::Value(customDuration().timePicker->dateValue()));
        }
        // Kept as typed, even empty: the next opening shows them again.
        defaults->setString(PrefKey::CustomSingleUseMinutes, textOf(customDuration().minutes));
        defaults->setString(PrefKey::CustomSingleUseHours, textOf(customDuration().hours));
    }
    if (is(popover, exceptionLists.screenSaverExcPopover) && defaults &&
        exceptionLists.screenSaverExc_ArrayController) {
        defaults->setObject(PrefKey::ScreenSaverExceptions,
                            platform::Value(platform::Value::Array(exceptionLists.screenSaverExc_ArrayController->content())));
        pane.triggerEditor.setSheetControlsEnabled(true);
        if (korvSession && korvSession->isActive()) {
            updateCurrentSessionScreenSaverExceptions(this);
        }
    } else if (is(popover, exceptionLists.trigger_screenSaverExcPopover)) {
        // Kept for the next opening in this sheet; the save reads the table itself.
        if (exceptionLists.trigger_screenSaverExc_ArrayController) {
            pane.triggerEditor.tempNewTriggerScreenSaverExceptions =
                exceptionLists.trigger_screenSaverExc_ArrayController->arrangedObjects();
        }
        pane.triggerEditor.setSheetControlsEnabled(true);
        if (korvSession && korvSession->isActive()) {
            updateCurrentSessionScreenSaverExceptions(this);
        }
    }

    if (!isShown(about().window) && !isShown(prefs().prefsWindow) && !isShown(welcome().window) && !isShown(runningApps().runningAppsPopover) &&
        !isShown(customDuration().popover)) {
        platform_.runLoop->performAfterDelay(kPopoverReactivationDelay,
                                             whileAlive(*this, [](AppDelegate& app) { app.status().reactivatePreviousFrontmostApp(); }));
    }
    for (const auto& field : {pane.triggerAppPickSearch, runningApps().sessionAppPickSearch}) {
        if (field) {
            field->setStringValue("");
        }
    }
    changePredicate(runningApps().sessionAppPickSearch.get());
}

void AppDelegate::closePopover(platform::Object* sender) {
    DebugScope scope(*debugConsole_, "closePopover");
    const Ref<ui::Popover> popover = popoverClose().carrierHolding(sender);
    if (!popover) {
        return;
    }
    const bool criterion = popover == triggers().triggerConfigPopver;
    if (!criterion) {
        PopoverCloseButton::removeFrom(*popover);
    }
    popover->close();
    if (criterion) {
        triggers().triggerEditor.setSheetControlsEnabled(true);
    }
    popoverClose().detach();
}
