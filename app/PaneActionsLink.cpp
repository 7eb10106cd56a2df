/*
 * Joins the preference panes to the controller: PaneActionsLink sends each pane operation to the
 * controller part that owns it (preferences, windows, sessions, statistics, layout), and
 * makePaneObjects gathers the controller's feature objects and an actions object into one
 * PaneObjects. The link holds the controller parts by reference and keeps no state of its own, so
 * the parts must outlive it. A link made by makePaneActionsLink can be passed as the actions
 * argument of makePaneObjects.
 */
#include "app/PaneActionsLink.h"

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/SessionControl.h"
#include "app/StatisticsControl.h"
#include "app/windows/WindowControl.h"
#include "interface/WelcomeWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "interface/layout/InterfaceLayout.h"
#include "interface/preferences/PaneActions.h"
#include "interface/preferences/PaneObjects.h"
#include "interface/preferences/WithoutPanel.h"

namespace {

// Each override only forwards its sender and arguments; nothing is checked or changed on the way.
class PaneActionsLink final : public PaneActions {
public:
    explicit PaneActionsLink(ControllerParts& app) : app_(app) {}

    void savePreferences(platform::Object* sender) override { app_.preferences().savePreferences(sender); }
    void resetAllWarnings(platform::Object* sender) override { app_.windows().resetAllWarnings(sender); }
    void askToResetAllPrefs(platform::Object* sender) override { app_.preferences().askToResetAllPrefs(sender); }
    void editDefaultDuration(platform::Object* sender) override { app_.windows().editDefaultDuration(sender); }
    void startSessionWithDuration(platform::Object* sender, int64_t duration) override {
        app_.sessions().startSessionWithDuration(sender, duration);
    }
    void quitKorvane(platform::Object* sender) override { app_.windows().quitKorvane(sender); }
    // No session at all reads as not active.
    bool sessionActive() const override { return app_.korvSession && app_.korvSession->isActive(); }
    // The global qualifier reaches the free function of the same name; without it the call would
    // name this override and recurse without end.
    void showWithoutPanel() override { ::showWithoutPanel(app_.panes(), app_.welcome()); }
    // The qualifier matters here for the same reason as above: the free function shares the
    // override's name.
    void layOutInterfaceAgain() override { ::layOutInterfaceAgain(app_.layout()); }
    void planSessionTick(bool shownFormChanged) override { app_.sessions().planSessionTick(shownFormChanged); }
    void resetStatistics(platform::Object* sender) override { app_.statisticsControl().resetStatistics(sender); }
    void enableDisableStatistics(platform::Object* sender) override {
        app_.statisticsControl().enableDisableStatistics(sender);
    }
    void saveTableData(platform::Object* sender) override { app_.preferences().saveTableData(sender); }
    void removeObjectFromTable(platform::Object* sender) override { app_.preferences().removeObjectFromTable(sender); }

private:
    ControllerParts& app_;
};

}  // namespace

std::unique_ptr<PaneActions> makePaneActionsLink(ControllerParts& app) {
    return std::make_unique<PaneActionsLink>(app);
}

// PaneObjects is filled by position, so this list must stay in the order of its fields; with a
// change of field order, parts of the same type could land in the wrong fields without any
// compiler error.
std::unique_ptr<PaneObjects> makePaneObjects(ControllerParts& app, PaneActions& actions) {
    return std::make_unique<PaneObjects>(PaneObjects{
        app.platform(), app.prefs(), app.general(), app.screenSaver(), app.screenSaverExceptions(), app.screenLock(),
        app.cursorMover(), app.lowBattery(), app.closedDisplay(), app.rizorAvude(), app.hotkeys(),
        app.notifications(), app.statistics(), app.triggers(), app.status(), actions});
}
