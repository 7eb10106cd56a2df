// The two popovers that edit a screen-saver exception list: the global one of
// the preferences and the one of the trigger being edited.

#include <algorithm>
#include <cctype>

#include "app/AppDelegate.h"
#include "features/screen_saver/ScreenSaver.h"
#include "app/DebugTrace.h"
#include "features/screen_saver/ScreenSaverExceptionNames.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogText.h"
#include "platform/foundation/Strings.h"

namespace ui = platform::ui;
using platform::Value;

void AppDelegate::loadScreenSaverExceptionsToTable(const Value& list, ui::ArrayController<Value>& controller) {
    std::vector<Value> rows;
    if (list.isArray()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            rows.push_back(list[i]);
        }
    }
    controller.setContent(std::move(rows));
}

void AppDelegate::showScreenSaverExceptionsPopover(platform::Object* sender) {
    DebugScope scope(*this, "showScreenSaverExceptionsPopover");
    auto* view = dynamic_cast<ui::View*>(sender);
    const auto& e = triggerEditor;
    const bool forTrigger = sender != nullptr && sender == e.triggerSSExceptions.get();
    const auto& popover = forTrigger ? trigger_screenSaverExcPopover : screenSaverExcPopover;
    const auto& rows = forTrigger ? trigger_screenSaverExc_ArrayController : screenSaverExc_ArrayController;
    if (!rows || !popover) return;
    if (!forTrigger) {
        loadScreenSaverExceptionsToTable(screenSaver_->exceptions.get(), *rows);
    } else if (e.tempNewTriggerScreenSaverExceptions) {
        // As last edited in this sheet, else the edited trigger's own list.
        loadScreenSaverExceptionsToTable(Value(*e.tempNewTriggerScreenSaverExceptions), *rows);
    } else {
        loadScreenSaverExceptionsToTable(e.currentTriggerEdit ? (*e.currentTriggerEdit)["Screen Saver Exceptions"] : Value(),
                                         *rows);
    }
    popover->show(view ? view->bounds() : platform::graphics::Rect{},
                  view ? std::static_pointer_cast<ui::View>(view->shared_from_this()) : platform::Ref<ui::View>(),
                  ui::RectEdge::MinY);
}

void AppDelegate::addRemoveScreenSaverException(platform::Object* sender) {
    DebugScope scope(*this, "addRemoveScreenSaverException");
    const auto* control = dynamic_cast<const ui::SegmentedControl*>(sender);
    if (!control) return;
    if (control->selectedSegment() != 0) {
        removeObjectFromTable(sender);
        return;
    }
    ssExcRunAppMenu = std::make_shared<ui::Menu>();
    const std::weak_ptr<platform::Object> controller = weak_from_this();
    const auto addItem = [&](const std::string& title) {
        auto item = ui::MenuItem::make(title);
        item->setAction(
            [controller](platform::Object* chosen) {
                if (const auto app = std::static_pointer_cast<AppDelegate>(controller.lock())) {
                    app->addAppToScreenSaverExceptionList(chosen);
                }
            },
            "addAppToScreenSaverExceptionList:");
        ssExcRunAppMenu->addItem(item);
    };
    addItem(std::string(kRemoteConnectionsException));
    ssExcRunAppMenu->addItem(ui::MenuItem::separator());
    allowAppAndProcessRefresh = true;
    maintainRunningAppsAndProcesses(this);
    std::vector<std::string> names = runningProcessNames;
    names.insert(names.end(), runningAppNames.begin(), runningAppNames.end());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    });
    for (const auto& name : names) {
        addItem(name);
    }
    platform_.application->popUpMenu(ssExcRunAppMenu, ssExcRunAppMenu->itemAtIndex(0), {15, 15},
                                     dynamic_cast<const ui::View*>(sender));
}

void AppDelegate::addAppToScreenSaverExceptionList(platform::Object* sender) {
    DebugScope scope(*this, "addAppToScreenSaverExceptionList");
    const auto* item = dynamic_cast<const ui::MenuItem*>(sender);
    const bool forTrigger = trigger_screenSaverExcPopover && trigger_screenSaverExcPopover->isShown();
    auto& controller = forTrigger ? trigger_screenSaverExc_ArrayController : screenSaverExc_ArrayController;
    if (!item || !controller) return;
    const std::string name = item->title();
    const auto rows = controller->arrangedObjects();
    if (std::any_of(rows.begin(), rows.end(), [&](const Value& row) { return row["name"] == Value(name); })) {
        platform_.application->beep();
        platform_.log->write("App " + platform::escapedForLog(name) + " already exists in exception list, cannot add 2x");
        return;
    }
    controller->addObject(Value::dictionary({{"name", name}}));
}

void AppDelegate::copyScreenSaverExceptions(platform::Object*) {
    if (trigger_screenSaverExc_ArrayController) {
        loadScreenSaverExceptionsToTable(screenSaver_->exceptions.get(), *trigger_screenSaverExc_ArrayController);
    }
}
