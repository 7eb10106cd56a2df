// The popovers' behaviour and content, given at launch. The trigger criterion
// popover stays open until the application closes it; the others close on a
// click outside them or when the application stops being frontmost.

#include <utility>

#include "app/AppDelegate.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/triggers/TriggersPane.h"

namespace ui = platform::ui;

void AppDelegate::setUpPopovers() {
    for (const auto& popover :
         {customDuration().popover, runningApps().runningAppsPopover, screenSaverExceptions().screenSaverExcPopover,
          screenSaverExceptions().trigger_screenSaverExcPopover}) {
        if (popover) {
            popover->setBehavior(ui::PopoverBehavior::Transient);
        }
    }
    if (triggers().triggerConfigPopver) {
        triggers().triggerConfigPopver->setBehavior(ui::PopoverBehavior::ApplicationDefined);
    }
    const std::pair<platform::Ref<ui::ViewController>, platform::Ref<ui::View>> contents[] = {
        {customDuration().controller, customDuration().view},
        {runningApps().runningAppsPopoverVC, runningApps().runningAppView},
        {screenSaverExceptions().screenSaverExcVC, screenSaverExceptions().screenSaverExcPopView},
        {screenSaverExceptions().trigger_screenSaverExcVC, screenSaverExceptions().trigger_screenSaverExcPopView},
    };
    for (const auto& [controller, view] : contents) {
        if (controller) {
            controller->setView(view);
        }
    }
}
