#pragma once

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Popover.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform {
struct Platform;
}  // namespace platform
class AppDelegate;

// The two popovers that edit a screen-saver exception list, each with its
// table and add/remove control: the global list of the preferences and the
// list of the trigger being edited. Main thread only.
class ScreenSaverExceptionLists {
public:
    explicit ScreenSaverExceptionLists(AppDelegate& app);
    ScreenSaverExceptionLists(const ScreenSaverExceptionLists&) = delete;
    ScreenSaverExceptionLists& operator=(const ScreenSaverExceptionLists&) = delete;

    void showScreenSaverExceptionsPopover(platform::Object* sender);
    void addRemoveScreenSaverException(platform::Object* sender);
    void addAppToScreenSaverExceptionList(platform::Object* sender);
    void loadScreenSaverExceptionsToTable(const platform::Value& list,
                                          platform::ui::ArrayController<platform::Value>& controller);
    void copyScreenSaverExceptions(platform::Object* sender);

    // The global list.
    platform::Ref<platform::ui::Popover> screenSaverExcPopover;
    platform::Ref<platform::ui::ViewController> screenSaverExcVC;
    platform::Ref<platform::ui::View> screenSaverExcPopView;
    platform::Ref<platform::ui::ArrayController<platform::Value>> screenSaverExc_ArrayController;
    platform::Ref<platform::ui::TableView> screenSaverExceptionAppsTable;
    platform::Ref<platform::ui::SegmentedControl> ssExcAddRemove;
    // The edited trigger's list, and its button that copies the global one.
    platform::Ref<platform::ui::Popover> trigger_screenSaverExcPopover;
    platform::Ref<platform::ui::ViewController> trigger_screenSaverExcVC;
    platform::Ref<platform::ui::View> trigger_screenSaverExcPopView;
    platform::Ref<platform::ui::ArrayController<platform::Value>> trigger_screenSaverExc_ArrayController;
    platform::Ref<platform::ui::TableView> trigger_screenSaverExceptionAppsTable;
    platform::Ref<platform::ui::SegmentedControl> trigger_ssExcAddRemove;
    platform::Ref<platform::ui::Button> trigger_ssExceptionsCopy;
    platform::Ref<platform::ui::Menu> ssExcRunAppMenu;  // the running applications offered by the add segment

private:
    AppDelegate& app_;
    platform::Platform& platform_;
};
