#include "app/PaneActionsLink.h"

#include "app/AppDelegate.h"
#include "interface/layout/InterfaceLayout.h"
#include "interface/preferences/PaneActions.h"
#include "interface/preferences/PaneObjects.h"
#include "interface/preferences/WithoutPanel.h"

namespace {

class PaneActionsLink final : public PaneActions {
public:
    explicit PaneActionsLink(AppDelegate& app) : app_(app) {}

    void savePreferences(platform::Object* sender) override { app_.savePreferences(sender); }
    void resetAllWarnings(platform::Object* sender) override { app_.resetAllWarnings(sender); }
    void askToResetAllPrefs(platform::Object* sender) override { app_.askToResetAllPrefs(sender); }
    void editDefaultDuration(platform::Object* sender) override { app_.editDefaultDuration(sender); }
    void startSessionWithDuration(platform::Object* sender, int64_t duration) override {
        app_.startSessionWithDuration(sender, duration);
    }
    void quitKorvane(platform::Object* sender) override { app_.quitKorvane(sender); }
    bool sessionActive() const override { return app_.korvSession && app_.korvSession->isActive(); }
    void showWithoutPanel() override { ::showWithoutPanel(app_.panes(), app_.welcome()); }
    void layOutInterfaceAgain() override { ::layOutInterfaceAgain(app_.layout()); }
    void planSessionTick(bool shownFormChanged) override { app_.planSessionTick(shownFormChanged); }
    void resetStatistics(platform::Object* sender) override { app_.resetStatistics(sender); }
    void enableDisableStatistics(platform::Object* sender) override { app_.enableDisableStatistics(sender); }
    void saveTableData(platform::Object* sender) override { app_.saveTableData(sender); }
    void removeObjectFromTable(platform::Object* sender) override { app_.removeObjectFromTable(sender); }

private:
    AppDelegate& app_;
};

}  // namespace

std::unique_ptr<PaneActions> makePaneActionsLink(AppDelegate& app) { return std::make_unique<PaneActionsLink>(app); }

std::unique_ptr<PaneObjects> makePaneObjects(AppDelegate& app, PaneActions& actions) {
    return std::make_unique<PaneObjects>(PaneObjects{
        app.platform(), app.prefs(), app.general(), app.screenSaver(), app.screenSaverExceptions(), app.screenLock(),
        app.cursorMover(), app.lowBattery(), app.closedDisplay(), app.rizorAvude(), app.hotkeys(),
        app.notifications(), app.statistics(), app.triggers(), app.status(), actions});
}
