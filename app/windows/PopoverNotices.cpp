// The popovers' notices. Three popovers carry a small close button in a window
// of its own above them (the exception lists and the criterion popover); only
// one of them is open at a time. The custom-duration popover keeps what was
// typed in it when it closes, and the application that was frontmost before a
// popover opened comes back once no window or popover of ours is left.

#include <memory>

#include "app/ControllerParts.h"
#include "app/ScreenSaverControl.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/WelcomeWindow.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Popover.h"
#include "platform/ui/Window.h"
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
// Seconds between a popover closing and the previous frontmost application being reactivated in
// popoverDidClose.
constexpr double kPopoverReactivationDelay = 0.1;

// The notification's object as a popover, or null when it is anything else; each handler below
// returns early on null.
ui::Popover* popoverOf(const platform::Notification& notification) {
    return dynamic_cast<ui::Popover*>(notification.object);
}

// Compares pointers; a null popover never matches, not even a null outlet.
bool is(const ui::Popover* popover, const Ref<ui::Popover>& outlet) { return popover != nullptr && popover == outlet.get(); }

// Null outlets count as not shown.
bool isShown(const Ref<ui::Window>& window) { return window && window->isVisible(); }
bool isShown(const Ref<ui::Popover>& popover) { return popover && popover->isShown(); }
}  // namespace

void WindowControl::popoverWillShow(const platform::Notification& notification) {
    TriggersPane& pane = app_.triggers();
    DebugScope scope(*app_.debugConsole_, "popoverWillShow");
    ui::Popover* popover = popoverOf(notification);
    if (popover == nullptr) {
        return;
    }
    // Any popover still carrying the close button is closed first, with the button as sender, so
    // only one carrier holds it at a time.
    closePopover(app_.popoverClose().popoverCloseButton.get());

    if (app_.screenSaverExceptions().screenSaverExceptionAppsTable &&
        app_.screenSaverExceptions().screenSaverExceptionAppsTable->superview() != nullptr) {
        app_.screenSaverExceptions()
            .screenSaverExceptionAppsTable->superview()
            ->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    // Read at each showing, so a change of the Reduce Motion preference applies to the next
    // popover that opens.
    popover->setAnimates(!app_.general_->reduceMotion.get());

    // While a carrier is open the trigger editor's sheet controls are disabled; popoverDidClose,
    // or closePopover for the criterion popover, enables them again. Carriers return early, so the
    // status menu is left alone.
    if (app_.popoverClose().carries(popover)) {
        pane.triggerEditor.setSheetControlsEnabled(false);
        const auto& controller = popover->contentViewController();
        // The refresh starts only when the criterion popover shows the app-type view;
        // allowAppAndProcessRefresh is set only on this path, while the running-apps popover below
        // sets getAppIcons alone.
        if (is(popover, pane.triggerConfigPopver) && controller && pane.triggerType_App &&
            controller->view() == pane.triggerType_App) {
            app_.runningApps().getAppIcons = true;
            app_.runningApps().allowAppAndProcessRefresh = true;
            app_.runningApps().maintainRunningAppsAndProcesses(&app_);
        }
        return;
    }
    // Any other popover first stops the status menu's tracking.
    if (app_.status().statusMenu) {
        app_.status().statusMenu->cancelTracking();
    }
    if (is(popover, app_.runningApps().runningAppsPopover)) {
        app_.runningApps().getAppIcons = true;
        app_.runningApps().maintainRunningAppsAndProcesses(&app_);
        // After the list refresh, the application is made frontmost.
        KorvAlert::makeKorvaneFrontmost(*app_.platform().application);
    }
}

void WindowControl::popoverDidShow(const platform::Notification& notification) {
    DebugScope scope(*app_.debugConsole_, "popoverDidShow");
    ui::Popover* popover = popoverOf(notification);
    if (popover == nullptr) {
        return;
    }
    // The pickers count as shown only now: the processes are read while they are.
    app_.runningApps().tellWhetherProcessesAreRead();
    // Also called from popoverDidClose, so both follow each change of which popovers are shown.
    followMountTable(app_);
    if (app_.popoverClose().carries(popover)) {
        // The close button window is attached only once the carrier is shown; popoverWillShow has
        // already closed any other carrier.
        app_.popoverClose().showOn(*popover);
    }
    if (is(popover, app_.customDuration().popover)) {
        // The custom-duration popover's window becomes key, so typing reaches its fields at once.
        popover->window()->makeKeyWindow();
    }
}

void WindowControl::popoverDidClose(const platform::Notification& notification) {
    TriggersPane& pane = app_.triggers();
    ScreenSaverExceptionLists& exceptionLists = app_.screenSaverExceptions();
    DebugScope scope(*app_.debugConsole_, "popoverDidClose");
    ui::Popover* popover = popoverOf(notification);
    if (popover == nullptr) {
        return;
    }
    if (app_.popoverClose().carries(popover)) {
        // A carrier that closed by a click outside still has its button window, which is removed
        // here.
        PopoverCloseButton::removeFrom(*popover);
    }
    app_.runningApps().tellWhetherProcessesAreRead();
    followMountTable(app_);
    // For the criterion popover, in this order: the IP picker's selection is cancelled, the sheet
    // controls come back, then the trigger configuration is reactivated.
    if (is(popover, pane.triggerConfigPopver)) {
        // An IP picker still open ends as if cancelled.
        pane.cancelIPSelectinFromPicker(&app_);
        pane.triggerEditor.setSheetControlsEnabled(true);
        pane.reactiveTriggerConfig(&app_);
    }
    // Nothing is stored when the defaults are missing; the time picker's date is stored only when
    // the picker exists.
    if (is(popover, app_.customDuration().popover) && app_.defaults) {
        if (app_.customDuration().timePicker) {
            app_.defaults->setObject(PrefKey::OtherTimeClockLastSelection,
                                     platform::Value(app_.customDuration().timePicker->dateValue()));
        }
        // Kept as typed, even empty: the next opening shows them again.
        app_.defaults->setString(PrefKey::CustomSingleUseMinutes, textOf(app_.customDuration().minutes));
        app_.defaults->setString(PrefKey::CustomSingleUseHours, textOf(app_.customDuration().hours));
    }
    // The session list is stored from the array controller's content, while the trigger list below
    // is kept from arrangedObjects. Either one updates the running session's exceptions only while
    // a session is active.
    if (is(popover, exceptionLists.screenSaverExcPopover) && app_.defaults &&
        exceptionLists.screenSaverExc_ArrayController) {
        app_.defaults->setObject(
            PrefKey::ScreenSaverExceptions,
            platform::Value(platform::Value::Array(exceptionLists.screenSaverExc_ArrayController->content())));
        pane.triggerEditor.setSheetControlsEnabled(true);
        if (app_.korvSession && app_.korvSession->isActive()) {
            app_.screenSaverControl().updateCurrentSessionScreenSaverExceptions(&app_);
        }
    } else if (is(popover, exceptionLists.trigger_screenSaverExcPopover)) {
        // Kept for the next opening in this sheet; the save reads the table itself.
        if (exceptionLists.trigger_screenSaverExc_ArrayController) {
            pane.triggerEditor.tempNewTriggerScreenSaverExceptions =
                exceptionLists.trigger_screenSaverExc_ArrayController->arrangedObjects();
        }
        pane.triggerEditor.setSheetControlsEnabled(true);
        if (app_.korvSession && app_.korvSession->isActive()) {
            app_.screenSaverControl().updateCurrentSessionScreenSaverExceptions(&app_);
        }
    }

    // Only the About, preferences and welcome windows and the running-apps and custom-duration
    // popovers are checked. With none shown, the previous frontmost application is reactivated
    // after kPopoverReactivationDelay, through a call wrapped by whileAlive.
    if (!isShown(app_.about().window) && !isShown(app_.prefs().prefsWindow) && !isShown(app_.welcome().window) &&
        !isShown(app_.runningApps().runningAppsPopover) && !isShown(app_.customDuration().popover)) {
        app_.platform().runLoop->performAfterDelay(
            kPopoverReactivationDelay,
            whileAlive(app_, [](ControllerParts& app) { app.status().reactivatePreviousFrontmostApp(); }));
    }
    // Both search fields are emptied after any popover closes, and the session list's filter is
    // recomputed from its now-empty field.
    for (const auto& field : {pane.triggerAppPickSearch, app_.runningApps().sessionAppPickSearch}) {
        if (field) {
            field->setStringValue("");
        }
    }
    app_.runningApps().changePredicate(app_.runningApps().sessionAppPickSearch.get());
}

// The sender is usually the close button. carrierHolding gives the popover that holds it, and a
// null result means nothing is done.
void WindowControl::closePopover(platform::Object* sender) {
    DebugScope scope(*app_.debugConsole_, "closePopover");
    const Ref<ui::Popover> popover = app_.popoverClose().carrierHolding(sender);
    if (!popover) {
        return;
    }
    // The criterion popover keeps its button window here, and popoverDidClose removes it. Every
    // other carrier loses the button before it closes.
    const bool criterion = popover == app_.triggers().triggerConfigPopver;
    if (!criterion) {
        PopoverCloseButton::removeFrom(*popover);
    }
    popover->close();
    if (criterion) {
        app_.triggers().triggerEditor.setSheetControlsEnabled(true);
    }
    // Detached after close() in both cases.
    app_.popoverClose().detach();
}
