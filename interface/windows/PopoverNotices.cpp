// The popovers' notices. Three popovers carry a small close button in a window
// of its own above them (the exception lists and the criterion popover); only
// one of them is open at a time. The custom-duration popover keeps what was
// typed in it when it closes, and the application that was frontmost before a
// popover opened comes back once no window or popover of ours is left.

#include <memory>

#include "app/AppDelegate.h"
#include "app/GeneralPreferences.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/PreferenceKeys.h"
#include "app/WhileAlive.h"
#include "drawing/StatusIconKit.h"
#include "features/running_apps/RunningApps.h"
#include "interface/ScreenSaverExceptionLists.h"
#include "interface/alerts/KorvAlert.h"
#include "interface/effects/KorvVisuals.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "triggers/editor/TriggersPane.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {
// Passed to performAfterDelay, so reactivating the previous app runs later on the run loop rather
// than inside the close notification.
constexpr double kPopoverReactivationDelay = 0.1;
constexpr float kCloseButtonFadeIn = 0.3f;
// The close button's place on the popover's window: 20 points in from its
// left edge, 35 points down from its top.
constexpr double kCloseButtonInset = 20;
constexpr double kCloseButtonDrop = 35;
constexpr double kCloseButtonSide = 16;

ui::Popover* popoverOf(const platform::Notification& notification) {
    return dynamic_cast<ui::Popover*>(notification.object);
}

// A null popover never matches, even against a null outlet.
bool is(const ui::Popover* popover, const Ref<ui::Popover>& outlet) { return popover != nullptr && popover == outlet.get(); }

// The loop runs over a copy of the list, so removal does not disturb it; every child window goes,
// not only the close button's.
void removeChildWindows(ui::Window& window) {
    const auto children = window.childWindows();
    for (const auto& child : children) {
        window.removeChildWindow(child.get());
        child->orderOut();
    }
}

// True when child is one of the popover window's children; false for a null popover or a null
// child.
bool holdsChild(const Ref<ui::Popover>& popover, const ui::Window* child) {
    if (!popover || child == nullptr) {
        return false;
    }
    for (const auto& window : popover->window()->childWindows()) {
        if (window.get() == child) {
            return true;
        }
    }
    return false;
}

// A null window or popover counts as not shown.
bool isShown(const Ref<ui::Window>& window) { return window && window->isVisible(); }
bool isShown(const Ref<ui::Popover>& popover) { return popover && popover->isShown(); }
}  // namespace

// Compared by address with the two exception-list popovers and the trigger-criterion popover; null
// is never one of them.
bool AppDelegate::isCloseButtonPopover(const platform::Object* popover) const {
    ScreenSaverExceptionLists& exceptionLists = screenSaverExceptions();
    return popover != nullptr && (popover == exceptionLists.screenSaverExcPopover.get() ||
                                  popover == exceptionLists.trigger_screenSaverExcPopover.get() ||
                                  popover == triggers().triggerConfigPopver.get());
}

// Any popover that shows first closes the carrier holding the close button; carriers then disable
// the trigger sheet's controls, while other popovers cancel the status menu's tracking.
void AppDelegate::popoverWillShow(const platform::Notification& notification) {
    TriggersPane& pane = triggers();
    DebugScope scope(*this, "popoverWillShow");
    ui::Popover* popover = popoverOf(notification);
    if (popover == nullptr) {
        return;
    }
    // Closes whichever carrier's close window holds the button, so a new popover never opens
    // beside another carrier; it does nothing unless the button sits in a superview that has a
    // window.
    closePopover(popoverCloseButton.get());

    if (screenSaverExceptions().screenSaverExceptionAppsTable && screenSaverExceptions().screenSaverExceptionAppsTable->superview() != nullptr) {
        screenSaverExceptions().screenSaverExceptionAppsTable->superview()->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    // Animation follows the reduce-motion preference, read again on every show.
    popover->setAnimates(!general_->reduceMotion.get());

    if (isCloseButtonPopover(popover)) {
        pane.triggerEditor.setSheetControlsEnabled(false);
        const auto& controller = popover->contentViewController();
        // Only the criterion popover showing the app-type view starts reading running apps with
        // their icons.
        if (is(popover, pane.triggerConfigPopver) && controller && pane.triggerType_App &&
            controller->view() == pane.triggerType_App) {
            runningApps().getAppIcons = true;
            runningApps().allowAppAndProcessRefresh = true;
            maintainRunningAppsAndProcesses(this);
        }
        // Carriers return here, so they leave the status menu's tracking alone.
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
    DebugScope scope(*this, "popoverDidShow");
    ui::Popover* popover = popoverOf(notification);
    if (popover == nullptr) {
        return;
    }
    // The pickers count as shown only now: the processes are read while they are.
    runningApps().tellWhetherProcessesAreRead();
    // The same building as PopoverCloseButton::showOn: a new 16-point borderless child window at
    // the popover's top left, the popover's window made non-resizable, and the view fading in with
    // the 0.3 value. Nothing is built while popoverCloseView is unset.
    if (isCloseButtonPopover(popover) && popoverCloseView) {
        const Ref<ui::Window>& popoverWindow = popover->window();
        const platform::graphics::Rect frame = popoverWindow->frame();
        popoverCloseWindow = std::make_shared<ui::Window>(
            *platform_.application,
            platform::graphics::Rect{frame.x + kCloseButtonInset, frame.y + frame.height - kCloseButtonDrop,
                                     kCloseButtonSide, kCloseButtonSide},
            ui::WindowStyle::Borderless);
        if (popoverCloseButton) {
            popoverCloseButton->setImage(StatusIconKit::imageOfCloseButton());
        }
        popoverCloseWindow->setBackgroundColor(platform::graphics::Color::clear());
        popoverCloseWindow->setOpaque(false);
        popoverCloseView->setAlphaValue(0.0);
        popoverWindow->addChildWindow(popoverCloseWindow);
        popoverWindow->setStyleMask(popoverWindow->styleMask() & ~ui::WindowStyle::Resizable);
        KorvVisuals::fadeInView(platform_.application->animations(), popoverCloseView, *popoverCloseWindow,
                                kCloseButtonFadeIn);
    }
    // Its window becomes key, so typing goes to its fields without a click.
    if (is(popover, customDuration().popover)) {
        popover->window()->makeKeyWindow();
    }
}

void AppDelegate::popoverDidClose(const platform::Notification& notification) {
    TriggersPane& pane = triggers();
    ScreenSaverExceptionLists& exceptionLists = screenSaverExceptions();
    DebugScope scope(*this, "popoverDidClose");
    ui::Popover* popover = popoverOf(notification);
    if (popover == nullptr) {
        return;
    }
    if (isCloseButtonPopover(popover)) {
        // Every child window of a carrier goes, whether it was closed by the button or in some
        // other way.
        removeChildWindows(*popover->window());
    }
    // Runs for every popover that closes, not only the pickers.
    runningApps().tellWhetherProcessesAreRead();
    if (is(popover, pane.triggerConfigPopver)) {
        // An IP picker still open ends as if cancelled.
        pane.cancelIPSelectinFromPicker(this);
        pane.triggerEditor.setSheetControlsEnabled(true);
        pane.reactiveTriggerConfig(this);
    }
    // Nothing is saved without defaults; with them, the minutes and hours are written even when
    // their fields are missing, as empty strings.
    if (is(popover, customDuration().popover) && defaults) {
        if (customDuration().timePicker) {
            defaults->setObject(PrefKey::OtherTimeClockLastSelection, platform::Value(customDuration().timePicker->dateValue()));
        }
        // Kept as typed, even empty: the next opening shows them again.
        defaults->setString(PrefKey::CustomSingleUseMinutes, customDuration().minutes ? customDuration().minutes->stringValue() : std::string());
        defaults->setString(PrefKey::CustomSingleUseHours, customDuration().hours ? customDuration().hours->stringValue() : std::string());
    }
    // The session-wide list goes to the preferences as an array of the controller's content, and
    // an active session picks it up at once.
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

    // Checked when the popover closes; the delayed call does not check again before reactivating.
    if (!isShown(about().window) && !isShown(prefsWindow) && !isShown(welcome().window) && !isShown(runningApps().runningAppsPopover) &&
        !isShown(customDuration().popover)) {
        platform_.runLoop->performAfterDelay(kPopoverReactivationDelay,
                                             whileAlive(*this, [](AppDelegate& app) { app.status().reactivatePreviousFrontmostApp(); }));
    }
    // Both search fields are emptied on every popover close, whichever popover it was;
    // changePredicate then runs with the session field.
    for (const auto& field : {pane.triggerAppPickSearch, runningApps().sessionAppPickSearch}) {
        if (field) {
            field->setStringValue("");
        }
    }
    changePredicate(runningApps().sessionAppPickSearch.get());
}

// Works only from a sender that is a view inside a superview that has a window. That window is
// looked for among the child windows of the exception popovers first, then of the criterion
// popover, and the first popover that holds it is closed. The button's view then leaves its
// superview.
void AppDelegate::closePopover(platform::Object* sender) {
    DebugScope scope(*this, "closePopover");
    const auto* button = dynamic_cast<const ui::View*>(sender);
    const ui::Window* holder =
        button != nullptr && button->superview() != nullptr ? button->superview()->window() : nullptr;
    if (holder == nullptr) {
        return;
    }
    const auto detachCloseView = [this] {
        if (popoverCloseView) {
            popoverCloseView->removeFromSuperview();
            popoverCloseView->setWantsLayer(false);
        }
    };
    // An exception popover loses its child windows before closing; the criterion popover below is
    // closed with them still attached.
    for (const auto* exceptions :
         {&screenSaverExceptions().screenSaverExcPopover, &screenSaverExceptions().trigger_screenSaverExcPopover}) {
        if (holdsChild(*exceptions, holder)) {
            const Ref<ui::Popover> popover = *exceptions;
            removeChildWindows(*popover->window());
            popover->close();
            detachCloseView();
            return;
        }
    }
    if (holdsChild(triggers().triggerConfigPopver, holder)) {
        const Ref<ui::Popover> popover = triggers().triggerConfigPopver;
        popover->close();
        // Only this branch turns the sheet controls back on at this point.
        triggers().triggerEditor.setSheetControlsEnabled(true);
        detachCloseView();
    }
}
