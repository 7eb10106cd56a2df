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

#include <memory>

#include "features/FeatureTrace.h"

namespace platform {
struct Platform;
}  // namespace platform
class RunningApps;
class ScreenSaver;

// What the exception lists need of the trigger sheet and the controller's
// tables; the controller answers.
class ScreenSaverExceptionSession {
public:
    virtual ~ScreenSaverExceptionSession() = default;
    // Whether the control is the trigger sheet's exceptions button.
    virtual bool isTriggerSheetButton(const platform::Object* sender) const = 0;
    // The edited trigger's list: as last edited in the sheet, else the
    // trigger's own (the global list for a trigger without one).
    virtual platform::Value editedTriggerExceptions() const = 0;
    // The remove half of an add/remove control: the selected row goes.
    virtual void removeSelectedRow(platform::Object* sender) = 0;
    // The running applications and processes read afresh.
    virtual void refreshRunningLists() = 0;
};

// The two popovers that edit a screen-saver exception list, each with its
// table and add/remove control: the global list of the preferences and the
// list of the trigger being edited. Main thread only.
class ScreenSaverExceptionLists {
public:
    ScreenSaverExceptionLists(platform::Platform& platform, ScreenSaver& screenSaver, RunningApps& running,
                              ScreenSaverExceptionSession& session, FeatureTracer& tracer);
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
    platform::Platform& platform_;
    ScreenSaver& screenSaver_;
    RunningApps& running_;
    ScreenSaverExceptionSession& session_;
    FeatureTracer& tracer_;
    // Held while this object lives: an add menu's item chosen after it went does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
