// The two popovers that edit a screen-saver exception list: the global one of
// the preferences and the one of the trigger being edited.

#include <algorithm>
#include <cctype>

#include "app/AppDelegate.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaver.h"
#include "app/DebugTrace.h"
#include "features/screen_saver/ScreenSaverExceptionNames.h"
#include "triggers/record/TriggerRecord.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogText.h"
#include "platform/foundation/Strings.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/ScreenSaverExceptionLists.h"

namespace ui = platform::ui;
using platform::Value;

// Holds references to the controller and its platform services, so the controller must outlive
// this object.
ScreenSaverExceptionLists::ScreenSaverExceptionLists(AppDelegate& app) : app_(app), platform_(app.platform()) {}

// Replaces the controller's rows with the list's elements, in order. Anything that is not an array
// leaves the table with no rows.
void ScreenSaverExceptionLists::loadScreenSaverExceptionsToTable(const Value& list,
                                                                 ui::ArrayController<Value>& controller) {
    std::vector<Value> rows;
    if (list.isArray()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            rows.push_back(list[i]);
        }
    }
    controller.setContent(std::move(rows));
}

void ScreenSaverExceptionLists::showScreenSaverExceptionsPopover(platform::Object* sender) {
    DebugScope scope(app_, "showScreenSaverExceptionsPopover");
    auto* view = dynamic_cast<ui::View*>(sender);
    const auto& e = app_.triggers().triggerEditor;
    // Only the trigger editor's exceptions button picks the trigger popover; any other sender,
    // including null, opens the global one.
    const bool forTrigger = sender != nullptr && sender == e.triggerSSExceptions.get();
    const auto& popover = forTrigger ? trigger_screenSaverExcPopover : screenSaverExcPopover;
    const auto& rows = forTrigger ? trigger_screenSaverExc_ArrayController : screenSaverExc_ArrayController;
    // Nothing is shown when the chosen popover or its table controller has not been built.
    if (!rows || !popover) return;
    if (!forTrigger) {
        // The global table is reloaded from the stored global list each time the popover opens,
        // replacing whatever rows it held before.
        loadScreenSaverExceptionsToTable(app_.screenSaver().exceptions.get(), *rows);
    } else if (e.tempNewTriggerScreenSaverExceptions) {
        // As last edited in this sheet, else the edited trigger's own list.
        loadScreenSaverExceptionsToTable(Value(*e.tempNewTriggerScreenSaverExceptions), *rows);
    } else {
        // Without an edited trigger the table is emptied. Otherwise the trigger's own setting is
        // read by key, with the global list passed along.
        loadScreenSaverExceptionsToTable(
            e.currentTriggerEdit ? trigger::screenSaverSettingOf(*e.currentTriggerEdit, "Screen Saver Exceptions",
                                                                 app_.screenSaver().exceptions.get())
                                 : Value(),
            *rows);
    }
    // A sender that is not a view gives an empty rectangle and no anchor view. The popover opens
    // on the anchor's minimum-Y edge.
    popover->show(view ? view->bounds() : platform::graphics::Rect{},
                  view ? std::static_pointer_cast<ui::View>(view->shared_from_this()) : platform::Ref<ui::View>(),
                  ui::RectEdge::MinY);
}

void ScreenSaverExceptionLists::addRemoveScreenSaverException(platform::Object* sender) {
    DebugScope scope(app_, "addRemoveScreenSaverException");
    const auto* control = dynamic_cast<const ui::SegmentedControl*>(sender);
    // Only a segmented control can say which segment was pressed; any other sender does nothing.
    if (!control) return;
    // Segment 0 adds; any other segment removes the selected row through the controller's shared
    // table removal.
    if (control->selectedSegment() != 0) {
        app_.removeObjectFromTable(sender);
        return;
    }
    // The menu is rebuilt on every add, so it lists what is running now. It is kept in a member so
    // it lives while it is popped up.
    ssExcRunAppMenu = std::make_shared<ui::Menu>();
    // The items hold the controller weakly, so the menu never keeps it alive; a choice made after
    // it is gone does nothing.
    const std::weak_ptr<platform::Object> controller = app_.weak_from_this();
    const auto addItem = [&](const std::string& title) {
        auto item = ui::MenuItem::make(title);
        item->setAction(
            [controller](platform::Object* chosen) {
                if (const auto app = std::static_pointer_cast<AppDelegate>(controller.lock())) {
                    app->screenSaverExceptions().addAppToScreenSaverExceptionList(chosen);
                }
            },
            "addAppToScreenSaverExceptionList:");
        ssExcRunAppMenu->addItem(item);
    };
    addItem(std::string(kRemoteConnectionsException));
    ssExcRunAppMenu->addItem(ui::MenuItem::separator());
    RunningApps& running = app_.runningApps();
    // Refresh is allowed and run before the names are read, so the lists are current.
    running.allowAppAndProcessRefresh = true;
    app_.maintainRunningAppsAndProcesses(&app_);
    std::vector<std::string> names = running.runningProcessNames;
    // Process and application names are merged without removing duplicates, so a name found in
    // both lists appears twice.
    names.insert(names.end(), running.runningAppNames.begin(), running.runningAppNames.end());
    // Case-insensitive order: "beta" sorts before "Gamma", though byte order would put 'G' (71)
    // before 'b' (98).
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // The cast to unsigned char keeps std::tolower defined for bytes above 127.
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    });
    for (const auto& name : names) {
        addItem(name);
    }
    // The menu pops up at (15, 15) in the sender's coordinates, with its first item, the
    // remote-connections entry, placed there.
    platform_.application->popUpMenu(ssExcRunAppMenu, ssExcRunAppMenu->itemAtIndex(0), {15, 15},
                                     dynamic_cast<const ui::View*>(sender));
}

void ScreenSaverExceptionLists::addAppToScreenSaverExceptionList(platform::Object* sender) {
    DebugScope scope(app_, "addAppToScreenSaverExceptionList");
    const auto* item = dynamic_cast<const ui::MenuItem*>(sender);
    // The target list follows which popover is open, not the item chosen: the trigger list while
    // its popover is shown, else the global one.
    const bool forTrigger = trigger_screenSaverExcPopover && trigger_screenSaverExcPopover->isShown();
    auto& controller = forTrigger ? trigger_screenSaverExc_ArrayController : screenSaverExc_ArrayController;
    if (!item || !controller) return;
    const std::string name = item->title();
    const auto rows = controller->arrangedObjects();
    // The duplicate check compares each row's "name" exactly, case included, with the item's
    // title. A match beeps, logs the name and adds nothing.
    if (std::any_of(rows.begin(), rows.end(), [&](const Value& row) { return row["name"] == Value(name); })) {
        platform_.application->beep();
        platform_.log->write("App " + platform::escapedForLog(name) + " already exists in exception list, cannot add 2x");
        return;
    }
    // A new row is a dictionary holding only the name.
    controller->addObject(Value::dictionary({{"name", name}}));
}

// Replaces the trigger table's rows with the global list, dropping the rows it had.
void ScreenSaverExceptionLists::copyScreenSaverExceptions(platform::Object*) {
    if (trigger_screenSaverExc_ArrayController) {
        loadScreenSaverExceptionsToTable(app_.screenSaver().exceptions.get(), *trigger_screenSaverExc_ArrayController);
    }
}
