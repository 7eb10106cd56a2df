// The Triggers pane reaches the running session, the engine, the stored lists
// and the controller's windows through this adapter.

#include "app/triggers/TriggersPaneLink.h"

#include <utility>

#include "app/AppDelegate.h"
#include "app/MountTableFollowing.h"
#include "app/WhileAlive.h"
#include "interface/layout/InterfaceLayout.h"
#include "interface/triggers/TriggersPaneHost.h"
#include "platform/foundation/RunLoop.h"
#include "triggers/engine/TriggerWakeups.h"

namespace {

class TriggersPaneLink final : public TriggersPaneHost {
public:
    explicit TriggersPaneLink(AppDelegate& app) : app_(app) {}

    bool sessionRunning() const override { return app_.korvSession && app_.korvSession->isActive(); }
    bool triggerSessionRunning() const override { return sessionRunning() && app_.korvSession->isTrigger(); }
    const std::optional<std::string>& activeTrigger() const override { return app_.currentActiveTrigger; }
    void endSession() override { app_.killSession(); }
    bool engineRunning() const override { return app_.triggerTimer && app_.triggerTimer->isValid(); }
    void evaluateTriggers() override { app_.checkForTriggerActivation(); }
    void passEngineAtNextSecond() override {
        if (app_.triggerWakeups) {
            app_.triggerWakeups->passAtNextSecond();
        }
    }
    void followCPUSampling() override { app_.checkIfCPUTimerShouldBeRunning(); }
    void followAppAndProcessMonitoring() override { app_.setBoolsForAppAndProcessMonitoring(); }
    void followMountTable() override { ::followMountTable(app_); }
    void followSessionScreenSaverExceptions() override { app_.updateCurrentSessionScreenSaverExceptions(&app_); }

    void saveLists(platform::Object* sender) override { app_.saveTableData(sender); }
    void removeSelectedRow(platform::Object* sender) override { app_.removeObjectFromTable(sender); }

    void endSheets() override { app_.endAnySheet(&app_); }
    void cancelSheet(platform::Object* cancelButton) override { app_.endAnySheet(cancelButton); }
    void layOutEditorAgain() override { layOutTriggerEditorAgain(app_.layout()); }
    void runOnMainLoop(std::function<void()> operation) override {
        app_.platform().runLoop->post(whileAlive(app_, [operation = std::move(operation)](AppDelegate&) { operation(); }));
    }

    bool batteryInstalled() const override { return app_.batteryInstalled; }
    KorvValues* machineValues() const override { return app_.korvValues.get(); }

private:
    AppDelegate& app_;
};

}  // namespace

std::unique_ptr<TriggersPaneHost> makeTriggersPaneLink(AppDelegate& app) { return std::make_unique<TriggersPaneLink>(app); }
