// The trigger and Rizor Avude lists: loaded from the store at launch into
// their array controllers, edited there, and written back whole (both lists
// every time). A stored value that is not a list is never replaced by the
// empty list the launch made of it: it stays in the store until the list has
// rows of its own again.

#include <string_view>

#include "app/AppDelegate.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

namespace {

constexpr std::string_view kTriggerDataKey = "Trigger Data";
constexpr std::string_view kRizorAvudeDataKey = "Rizor Avude Data";

// The stored list under the key, element by element; absent gives an empty
// list. Anything else is unreadable: logged, *unreadable set, empty list.
std::vector<platform::Value> readStoredList(platform::UserDefaults& defaults, platform::Log& log,
                                            std::string_view key, std::string_view unreadableLine,
                                            bool* unreadable) {
    *unreadable = false;
    const platform::Value stored = defaults.object(key);
    if (stored.isNull()) {
        return {};
    }
    if (const auto* list = stored.asArray()) {
        return *list;
    }
    log.write(unreadableLine);
    *unreadable = true;
    return {};
}

// Once the list has been written, the unreadable value is gone: from then on
// an emptied list is stored as it is.
void storeList(platform::UserDefaults& defaults, std::string_view key,
               const platform::ui::ArrayController<platform::Value>& controller, bool& storedUnreadable) {
    std::vector<platform::Value> rows = controller.arrangedObjects();
    if (storedUnreadable && rows.empty()) {
        return;  // keep the unreadable stored value rather than an empty list
    }
    defaults.setObject(key, platform::Value(std::move(rows)));
    storedUnreadable = false;
}

}  // namespace

void AppDelegate::loadRizorAvudeList() {
    if (!rizorAvude().drives || defaults == nullptr) {
        return;
    }
    rizorAvude().drives->setContent(
        readStoredList(*defaults, *platform().log, kRizorAvudeDataKey,
                       "The stored Rizor Avude list is not a list; it is kept in the preferences unchanged",
                       &rizorAvude().storedListUnreadable));
}

void TriggersPane::loadTriggerList() {
    if (!triggers_ArrayController || !platform_.defaults) {
        return;
    }
    triggers_ArrayController->setContent(
        readStoredList(*platform_.defaults, *platform_.log, kTriggerDataKey,
                       "The stored trigger list is not a list; it is kept in the preferences unchanged",
                       &storedTriggerDataUnreadable));
}

void AppDelegate::saveTableData(platform::Object* sender) {
    // Without the store's handle (a launch that ran the migration instead)
    // nothing is written, so lists that were never loaded are not emptied.
    if (defaults == nullptr || !triggers().triggers_ArrayController || !rizorAvude().drives) {
        return;
    }
    storeList(*defaults, kTriggerDataKey, *triggers().triggers_ArrayController, triggers().storedTriggerDataUnreadable);
    storeList(*defaults, kRizorAvudeDataKey, *rizorAvude().drives, rizorAvude().storedListUnreadable);

    if (sender != nullptr && sender == rizorAvude().table.get()) {
        if (rizorAvude().timer && rizorAvude().timer->isValid()) {
            wakeDrives(this);
        }
        if (rizorAvude().showInMenu.get()) {
            updateRizorAvudeList(this);
        }
    } else if (sender != nullptr && sender == triggers().triggerNamesTable.get()) {
        if (triggerTimer && triggerTimer->isValid()) {
            checkForTriggerActivation();
        }
        triggers().checkForUSBMonitoringRequirement(false);
    }
}

void AppDelegate::removeObjectFromTable(platform::Object* sender) {
    TriggersPane& pane = triggers();
    ScreenSaverExceptionLists& exceptionLists = screenSaverExceptions();
    using platform::ui::ArrayController;
    using platform::ui::TableView;
    const auto* view = dynamic_cast<const platform::ui::View*>(sender);
    const platform::ui::View* paneLevel =
        view != nullptr && view->superview() != nullptr ? view->superview()->superview() : nullptr;

    // Tested in this order; a later match wins.
    ArrayController<platform::Value>* list = nullptr;
    TableView* table = nullptr;
    const auto choose = [&](bool matches, const auto& controller, const auto& shownBy) {
        if (matches) {
            list = controller.get();
            table = shownBy.get();
        }
    };
    choose(paneLevel != nullptr && paneLevel == prefs().prefsTrigView.get(), pane.triggers_ArrayController,
           pane.triggerNamesTable);
    choose(paneLevel != nullptr && paneLevel == prefs().prefsDriveView.get(), rizorAvude().drives, rizorAvude().table);
    choose(sender != nullptr && sender == exceptionLists.ssExcAddRemove.get(),
           exceptionLists.screenSaverExc_ArrayController,
           exceptionLists.screenSaverExceptionAppsTable);
    choose(sender != nullptr && sender == exceptionLists.trigger_ssExcAddRemove.get(),
           exceptionLists.trigger_screenSaverExc_ArrayController,
           exceptionLists.trigger_screenSaverExceptionAppsTable);

    if (list != nullptr && table != nullptr) {
        const int64_t row = table->selectedRow();
        if (row < 0 || !list->removeObjectAtArrangedIndex(static_cast<size_t>(row))) {
            platform().log->write("Row cannot be removed, nothing selected in table.");
            platform().application->beep();
        }
    }
    saveTableData(this);
    if (table != nullptr && table == rizorAvude().table.get() && rizorAvude().showInMenu.get()) {
        updateRizorAvudeList(this);
    }
}
