// The trigger and Rizor Avude lists: loaded from the store at launch into
// their array controllers, edited there, and written back whole (both lists
// every time). A stored value that is not a list is never replaced by the
// empty list the launch made of it: it stays in the store until the list has
// rows of its own again.

#include <string_view>

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/RizorAvudeControl.h"
#include "app/triggers/TriggerControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/triggers/TriggersPane.h"
#include "core/PreferenceKeys.h"
#include "core/StoredList.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

namespace {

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

void PreferenceStore::loadRizorAvudeList() {
    if (!app_.rizorAvude().drives || app_.defaults == nullptr) {
        return;
    }
    app_.rizorAvude().drives->setContent(
        readStoredList(*app_.defaults, *app_.platform().log, PrefKey::RizorAvudeData,
                       "The stored Rizor Avude list is not a list; it is kept in the preferences unchanged",
                       &app_.rizorAvude().storedListUnreadable));
}

void PreferenceStore::saveTableData(platform::Object* sender) {
    // Without the store's handle (a launch that ran the migration instead)
    // nothing is written, so lists that were never loaded are not emptied.
    if (app_.defaults == nullptr || !app_.triggers().triggers_ArrayController || !app_.rizorAvude().drives) {
        return;
    }
    storeList(*app_.defaults, PrefKey::TriggerData, *app_.triggers().triggers_ArrayController,
              app_.triggers().storedTriggerDataUnreadable);
    storeList(*app_.defaults, PrefKey::RizorAvudeData, *app_.rizorAvude().drives, app_.rizorAvude().storedListUnreadable);

    if (sender != nullptr && sender == app_.rizorAvude().table.get()) {
        if (app_.rizorAvude().timer && app_.rizorAvude().timer->isValid()) {
            app_.rizorAvude().wakeDrives();
        }
        if (app_.rizorAvude().showInMenu.get()) {
            app_.rizorAvudeControl().updateRizorAvudeList(&app_);
        }
    } else if (sender != nullptr && sender == app_.triggers().triggerNamesTable.get()) {
        if (app_.triggerControl().triggerTimer && app_.triggerControl().triggerTimer->isValid()) {
            app_.triggerControl().checkForTriggerActivation();
        }
        app_.triggers().checkForUSBMonitoringRequirement(false);
    }
}

void PreferenceStore::removeObjectFromTable(platform::Object* sender) {
    TriggersPane& pane = app_.triggers();
    ScreenSaverExceptionLists& exceptionLists = app_.screenSaverExceptions();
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
    choose(paneLevel != nullptr && paneLevel == app_.prefs().prefsTrigView.get(), pane.triggers_ArrayController,
           pane.triggerNamesTable);
    choose(paneLevel != nullptr && paneLevel == app_.prefs().prefsDriveView.get(), app_.rizorAvude().drives,
           app_.rizorAvude().table);
    choose(sender != nullptr && sender == exceptionLists.ssExcAddRemove.get(),
           exceptionLists.screenSaverExc_ArrayController,
           exceptionLists.screenSaverExceptionAppsTable);
    choose(sender != nullptr && sender == exceptionLists.trigger_ssExcAddRemove.get(),
           exceptionLists.trigger_screenSaverExc_ArrayController,
           exceptionLists.trigger_screenSaverExceptionAppsTable);

    if (list != nullptr && table != nullptr) {
        const int64_t row = table->selectedRow();
        if (row < 0 || !list->removeObjectAtArrangedIndex(static_cast<size_t>(row))) {
            app_.platform().log->write("Row cannot be removed, nothing selected in table.");
            app_.platform().application->beep();
        }
    }
    saveTableData(&app_);
    if (table != nullptr && table == app_.rizorAvude().table.get() && app_.rizorAvude().showInMenu.get()) {
        app_.rizorAvudeControl().updateRizorAvudeList(&app_);
    }
}
