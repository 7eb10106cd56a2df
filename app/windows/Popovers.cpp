// The popovers' behaviour and content, given at launch. The trigger criterion
// popover stays open until the application closes it; the others close on a
// click outside them or when the application stops being frontmost.

#include <utility>

#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/durations/CustomDurationPopover.h"
#include "platform/foundation/Object.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/triggers/TriggersPane.h"

namespace ui = platform::ui;

void WindowControl::setUpPopovers() {
    for (const auto& popover : {app_.customDuration().popover, app_.runningApps().runningAppsPopover,
                                app_.screenSaverExceptions().screenSaverExcPopover,
                                app_.screenSaverExceptions().trigger_screenSaverExcPopover}) {
        if (popover) {
            popover->setBehavior(ui::PopoverBehavior::Transient);
        }
    }
    if (app_.triggers().triggerConfigPopver) {
        app_.triggers().triggerConfigPopver->setBehavior(ui::PopoverBehavior::ApplicationDefined);
    }
    const std::pair<platform::Ref<ui::ViewController>, platform::Ref<ui::View>> contents[] = {
        {app_.customDuration().controller, app_.customDuration().view},
        {app_.runningApps().runningAppsPopoverVC, app_.runningApps().runningAppView},
        {app_.screenSaverExceptions().screenSaverExcVC, app_.screenSaverExceptions().screenSaverExcPopView},
        {app_.screenSaverExceptions().trigger_screenSaverExcVC,
         app_.screenSaverExceptions().trigger_screenSaverExcPopView},
    };
    for (const auto& [controller, view] : contents) {
        if (controller) {
            controller->setView(view);
        }
    }
}
