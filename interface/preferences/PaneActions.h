#pragma once

#include <cstdint>

#include "platform/foundation/Object.h"

// What the controls of the preference panes ask of the program: the
// operations they are connected to. The controller implements it
// (app/PaneActionsLink.cpp); the panes know nothing else of it.
class PaneActions {
public:
    virtual ~PaneActions() = default;

    // Every control holding a stored preference saves them when changed.
    virtual void savePreferences(platform::Object* sender) = 0;
    // The General pane's buttons.
    virtual void resetAllWarnings(platform::Object* sender) = 0;
    virtual void askToResetAllPrefs(platform::Object* sender) = 0;
    virtual void editDefaultDuration(platform::Object* sender) = 0;
    // What the General pane offers where no panel shows the item.
    virtual void startSessionWithDuration(platform::Object* sender, int64_t duration) = 0;
    virtual void quitKorvane(platform::Object* sender) = 0;
    virtual bool sessionActive() const = 0;
    // The panel came or went, or the desktop's global shortcuts did: the
    // General pane and the welcome window say how to reach the program.
    virtual void showWithoutPanel() = 0;
    virtual void layOutInterfaceAgain() = 0;
    virtual void planSessionTick(bool shownFormChanged) = 0;
    // The Statistics pane.
    virtual void resetStatistics(platform::Object* sender) = 0;
    virtual void enableDisableStatistics(platform::Object* sender) = 0;
    // The editable lists: a click in a table, the minus segment.
    virtual void saveTableData(platform::Object* sender) = 0;
    virtual void removeObjectFromTable(platform::Object* sender) = 0;
};
