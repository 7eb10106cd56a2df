// The four lists the user edits in a table with a +/- control: the triggers
// and the kept-awake drives in their panes, and the two screen-saver
// exception lists in their popovers. The minus segment removes the selected
// row; a click in the trigger or drive table stores both lists.

#include "interface/EditableLists.h"

#include "features/drive_keepalive/DriveShownName.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/preferences/PaneActions.h"
#include "interface/preferences/PaneObjects.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/ui/SegmentedControl.h"

namespace ui = platform::ui;
using platform::Ref;
using platform::Value;

namespace {

constexpr size_t kRemoveSegment = 1;

Ref<ui::SegmentedControl> addRemoveControl(PaneActions& actions) {
    auto control = std::make_shared<ui::SegmentedControl>(2, ui::SegmentSwitchTracking::Momentary);
    control->setLabel("+", 0);
    control->setLabel("-", kRemoveSegment);
    control->setAction(
        [&actions](platform::Object* sender) {
            auto* self = dynamic_cast<ui::SegmentedControl*>(sender);
            if (self != nullptr && self->selectedSegment() == static_cast<int64_t>(kRemoveSegment)) {
                actions.removeObjectFromTable(sender);
            }
        },
        "addRemove:");
    return control;
}

// The table and its +/- control share a box inside the holder, so the
// control sits two levels below the holder.
Ref<ui::SegmentedControl> placeList(PaneActions& actions, ui::View* holder, const Ref<ui::TableView>& table) {
    auto control = addRemoveControl(actions);
    if (holder != nullptr) {
        auto box = std::make_shared<ui::View>(platform::graphics::Rect{0, 0, 300, 200});
        box->addSubview(table);
        box->addSubview(control);
        holder->addSubview(box);
    }
    return control;
}

Ref<ui::TableView> boundTable(ui::ArrayController<Value>& controller) {
    auto table = std::make_shared<ui::TableView>();
    table->bind(&controller);
    return table;
}

}  // namespace

void buildEditableLists(const PaneObjects& panes) {
    PaneActions& actions = panes.actions;
    ScreenSaverExceptionLists& exceptionLists = panes.screenSaverExceptions;
    RizorAvude& drives = panes.rizorAvude;
    TriggersPane& pane = panes.triggers;
    pane.triggers_ArrayController = std::make_shared<ui::ArrayController<Value>>();
    pane.triggerNamesTable = boundTable(*pane.triggers_ArrayController);
    pane.triggerNamesTable->setAction([&actions](platform::Object* sender) { actions.saveTableData(sender); },
                                     "saveTableData:");
    pane.triggerAddRemove = placeList(actions, panes.window.prefsTrigView.get(), pane.triggerNamesTable);
    pane.triggerNamesTable->addColumnsWithIdentifiers({"name", "enabled"});

    drives.drives = std::make_shared<ui::ArrayController<Value>>();
    drives.table = boundTable(*drives.drives);
    drives.table->setAction([&actions](platform::Object* sender) { actions.saveTableData(sender); },
                                   "saveTableData:");
    drives.addRemove = placeList(actions, panes.window.prefsDriveView.get(), drives.table);
    // The columns show the drive records' own keys, the folder kept awake by
    // the name the status menu gives it; a tick in the box edits the record,
    // which is stored at once.
    drives.table->addColumnsWithIdentifiers({"Name", "KeepAliveAlways"});
    drives.table->tableColumns()[0]->setCellText([](const Value& row) { return driveShownName(row); });
    const Ref<ui::TableColumn>& keepAlive = drives.table->tableColumns()[1];
    keepAlive->setCellKind(ui::TableCellKind::CheckBox);
    keepAlive->setAction(ui::Action([&actions](platform::Object* sender) { actions.saveTableData(sender); }, "saveTableData:"));

    exceptionLists.screenSaverExc_ArrayController = std::make_shared<ui::ArrayController<Value>>();
    exceptionLists.screenSaverExceptionAppsTable = boundTable(*exceptionLists.screenSaverExc_ArrayController);
    exceptionLists.ssExcAddRemove =
        placeList(actions, exceptionLists.screenSaverExcPopView.get(), exceptionLists.screenSaverExceptionAppsTable);
    exceptionLists.screenSaverExceptionAppsTable->addColumnsWithIdentifiers({"name"});

    exceptionLists.trigger_screenSaverExc_ArrayController = std::make_shared<ui::ArrayController<Value>>();
    exceptionLists.trigger_screenSaverExceptionAppsTable =
        boundTable(*exceptionLists.trigger_screenSaverExc_ArrayController);
    exceptionLists.trigger_ssExcAddRemove =
        placeList(actions, exceptionLists.trigger_screenSaverExcPopView.get(),
                  exceptionLists.trigger_screenSaverExceptionAppsTable);
    exceptionLists.trigger_screenSaverExceptionAppsTable->addColumnsWithIdentifiers({"name"});
}
