// The two popovers that edit a screen-saver exception list: the global one of
// the preferences and the one of the trigger being edited.

#include <algorithm>
#include <cctype>

#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "features/screen_saver/ScreenSaverExceptionNames.h"
#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogText.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;
using platform::Value;

ScreenSaverExceptionLists::ScreenSaverExceptionLists(platform::Platform& platform, ScreenSaver& screenSaver,
                                                     RunningApps& running, ScreenSaverExceptionSession& session,
                                                     FeatureTracer& tracer)
    : platform_(platform), screenSaver_(screenSaver), running_(running), session_(session), tracer_(tracer) {}

// Every element of a list becomes one table row, in order; anything that is not a list leaves the
// table empty. The controller's previous rows are replaced, not added to.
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

// The sender picks the list: the trigger sheet's button opens the trigger popover filled with the
// edited trigger's list, and any other sender, or none, opens the global popover filled with the
// stored preference list.
void ScreenSaverExceptionLists::showScreenSaverExceptionsPopover(platform::Object* sender) {
    FeatureTrace trace(tracer_, "showScreenSaverExceptionsPopover");
    auto* view = dynamic_cast<ui::View*>(sender);
    const bool forTrigger = sender != nullptr && session_.isTriggerSheetButton(sender);
    const auto& popover = forTrigger ? trigger_screenSaverExcPopover : screenSaverExcPopover;
    const auto& rows = forTrigger ? trigger_screenSaverExc_ArrayController : screenSaverExc_ArrayController;
    // Without the chosen popover or its controller nothing is loaded or shown.
    if (!rows || !popover) return;
    loadScreenSaverExceptionsToTable(forTrigger ? session_.editedTriggerExceptions() : screenSaver_.exceptions.get(),
                                     *rows);
    // A sender that is not a view anchors the popover to an empty rect with no view.
    popover->show(view ? view->bounds() : platform::graphics::Rect{},
                  view ? std::static_pointer_cast<ui::View>(view->shared_from_this()) : platform::Ref<ui::View>(),
                  ui::RectEdge::MinY);
}

void ScreenSaverExceptionLists::addRemoveScreenSaverException(platform::Object* sender) {
    FeatureTrace trace(tracer_, "addRemoveScreenSaverException");
    const auto* control = dynamic_cast<const ui::SegmentedControl*>(sender);
    if (!control) return;
    // Segment 0 is add; any other segment removes the selected row through the session.
    if (control->selectedSegment() != 0) {
        session_.removeSelectedRow(sender);
        return;
    }
    // The menu is rebuilt on every add, so it lists what runs at that moment.
    ssExcRunAppMenu = std::make_shared<ui::Menu>();
    const auto addItem = [&](const std::string& title) {
        auto item = ui::MenuItem::make(title);
        item->setAction(
            [alive = std::weak_ptr<int>(alive_), this](platform::Object* chosen) {
                if (alive.lock()) {
                    addAppToScreenSaverExceptionList(chosen);
                }
            },
            "addAppToScreenSaverExceptionList:");
        ssExcRunAppMenu->addItem(item);
    };
    // The remote-connections entry always comes first, above a separator, because it names no
    // process and would otherwise be lost among the sorted names.
    addItem(std::string(kRemoteConnectionsException));
    ssExcRunAppMenu->addItem(ui::MenuItem::separator());
    running_.allowAppAndProcessRefresh = true;
    session_.refreshRunningLists();
    std::vector<std::string> names = running_.runningProcessNames;
    names.insert(names.end(), running_.runningAppNames.begin(), running_.runningAppNames.end());
    // Processes and applications are merged into one list and sorted without regard to case, byte
    // by byte, so "finder" and "Xcode" sort as f before x.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    });
    for (const auto& name : names) {
        addItem(name);
    }
    // The menu opens with its first item under a point 15 by 15 inside the sender.
    platform_.application->popUpMenu(ssExcRunAppMenu, ssExcRunAppMenu->itemAtIndex(0), {15, 15},
                                     dynamic_cast<const ui::View*>(sender));
}

void ScreenSaverExceptionLists::addAppToScreenSaverExceptionList(platform::Object* sender) {
    FeatureTrace trace(tracer_, "addAppToScreenSaverExceptionList");
    const auto* item = dynamic_cast<const ui::MenuItem*>(sender);
    // The target list is chosen by which popover is shown, not by the menu: while the trigger
    // popover is shown every add goes to the trigger's table.
    const bool forTrigger = trigger_screenSaverExcPopover && trigger_screenSaverExcPopover->isShown();
    auto& controller = forTrigger ? trigger_screenSaverExc_ArrayController : screenSaverExc_ArrayController;
    if (!item || !controller) return;
    const std::string name = item->title();
    const auto rows = controller->arrangedObjects();
    // A name already in the table, compared on its "name" entry, is refused with a beep and a log
    // line, and the table stays as it was.
    if (std::any_of(rows.begin(), rows.end(), [&](const Value& row) { return row["name"] == Value(name); })) {
        platform_.application->beep();
        platform_.log->write("App " + platform::escapedForLog(name) + " already exists in exception list, cannot add 2x");
        return;
    }
    // The item's title becomes the entry's "name"; that is why the remote-connections item's text
    // must match kRemoteConnectionsException exactly.
    controller->addObject(Value::dictionary({{"name", name}}));
}

void ScreenSaverExceptionLists::copyScreenSaverExceptions(platform::Object*) {
    if (trigger_screenSaverExc_ArrayController) {
        // The trigger's table is replaced by the global list, dropping whatever was edited in it.
        loadScreenSaverExceptionsToTable(screenSaver_.exceptions.get(), *trigger_screenSaverExc_ArrayController);
    }
}
