#pragma once

#include <string>
#include <vector>

#include "core/SettingDeclaration.h"
#include "features/CheckboxSetting.h"
#include "features/FeatureTrace.h"
#include "features/PaneRow.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Setting.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ArrayController.h"

namespace platform {
struct Platform;
class UserDefaults;
namespace ui {
class Button;
class MenuItem;
class SegmentedControl;
class TableView;
class TextField;
class View;
}  // namespace ui
}  // namespace platform

// What Rizor Avude needs from the running session and the rest of the
// program; the controller answers.
class RizorAvudeSession {
public:
    virtual ~RizorAvudeSession() = default;
    virtual bool sessionActive() const = 0;
    // The machine has an address on a network, where a drive that is not on
    // a local volume is reached.
    virtual bool onNetwork() const = 0;
    // Stores the drive list with the program's other stored lists.
    virtual void saveList() = 0;
    // The remove half of the add/remove control: the selected row goes.
    virtual void removeSelectedRow(platform::Object* sender) = 0;
    // The drives' lines were made anew: the status menu shows them, or no
    // longer does.
    virtual void linesChanged() = 0;
    // A message with one OK button, the program brought to the front first;
    // returns once the person answered it.
    virtual void showMessage(const std::string& title, const std::string& body) = 0;
};

// Rizor Avude: keeps the chosen drives from spinning down by rewriting a small
// hidden file on each at a fixed interval, for every mounted drive while a
// session runs and at all times for the drives marked so. Owns the drive list
// and its pane (the boxes, the interval field, the table and its add/remove
// control), the settings behind them, the wake timer and the status menu's
// list of the drives kept awake.
class RizorAvude {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    RizorAvude(platform::Platform& platform, platform::UserDefaults& store, RizorAvudeSession& session,
               FeatureTracer& tracer);
    ~RizorAvude();
    RizorAvude(const RizorAvude&) = delete;
    RizorAvude& operator=(const RizorAvude&) = delete;

    CheckboxSetting enabled;
    CheckboxSetting showInMenu;  // the drives kept awake are listed in the status menu

    // The pane's controls: the two boxes are their settings' own; the rest is
    // made with the preference panes.
    const platform::Ref<platform::ui::Button>& enableBox = enabled.box();
    const platform::Ref<platform::ui::Button>& showInMenuBox = showInMenu.box();
    platform::Ref<platform::ui::TextField> intervalField;  // seconds between two writes
    // The kept-awake drives (DriveRecords) in table order, their table and its
    // add/remove control (two levels below the pane).
    platform::Ref<platform::ui::ArrayController<platform::Value>> drives;
    platform::Ref<platform::ui::TableView> table;
    platform::Ref<platform::ui::SegmentedControl> addRemove;
    // The pane's rows above the drive list, top to bottom (RizorAvudePaneRows.cpp);
    // the list itself is placed as every editable list is.
    PaneRows paneRows() const;
    // The stored list could not be read at launch: it is kept as it is.
    bool storedListUnreadable = false;
    // The quick preference in the status menu.
    platform::Ref<platform::ui::Button> quickPreferenceBox;

    // Valid exactly while Rizor Avude runs; until then one without an action.
    platform::Ref<platform::Timer> timer;
    // The drive lines of the status menu's item, and the item's view and text.
    std::vector<platform::Value> keptAliveLines;
    platform::Ref<platform::ui::View> menuView;
    platform::Ref<platform::ui::TextField> menuDriveList;

    // The add/remove control: the add half chooses a folder, the other removes.
    void addRemoveAction(platform::Object* sender);
    // Lets the person choose a folder; one that cannot be written is taken out
    // again with an alert.
    void addDrive();
    // Follows the setting: the pane's controls, the timer (its first write at once).
    void enabledChanged();
    // One write on each mounted drive that is kept awake now.
    void wakeDrives();
    // The drive lines again, then the menu item's text.
    void updateList();
    platform::Ref<platform::ui::MenuItem> makeMenuItem();

private:
    void writeMarker(const platform::Value& record);
    void updateMenuItem();

    platform::Platform& platform_;
    RizorAvudeSession& session_;
    FeatureTracer& tracer_;
};
