// The Triggers pane reaches the running session, the engine, the stored lists
// and the controller's windows through this adapter.

#include "app/triggers/TriggersPaneLink.h"

#include <utility>

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "features/running_apps/RunningApps.h"
#include "app/ScreenSaverControl.h"
#include "app/SessionControl.h"
#include "app/triggers/TriggerControl.h"
#include "app/windows/WindowControl.h"
#include "core/KorvValues.h"
#include "platform/foundation/Object.h"
#include "app/MountTableFollowing.h"
#include "app/WhileAlive.h"
#include "interface/layout/InterfaceLayout.h"
#include "interface/triggers/TriggersPaneHost.h"
#include "platform/foundation/RunLoop.h"
#include "triggers/engine/TriggerWakeups.h"

namespace {

// Implements the Triggers pane's host by forwarding each call to the controller's parts; it keeps
// only a reference to them, so the ControllerParts must outlive the link.
class TriggersPaneLink final : public TriggersPaneHost {
public:
    explicit TriggersPaneLink(ControllerParts& app) : app_(app) {}

    bool sessionRunning() const override { return app_.korvSession && app_.korvSession->isActive(); }
    // The sessionRunning check comes first, so isTrigger is never asked of a null korvSession.
    bool triggerSessionRunning() const override { return sessionRunning() && app_.korvSession->isTrigger(); }
    const std::optional<std::string>& activeTrigger() const override { return app_.sessions().currentActiveTrigger; }
    void endSession() override { app_.sessions().killSession(); }
    // The engine counts as running while its timer exists and is valid; switching triggers off
    // invalidates the timer, so this turns false then.
    bool engineRunning() const override {
        return app_.triggerControl().triggerTimer && app_.triggerControl().triggerTimer->isValid();
    }
    // Runs one full evaluation pass now, outside the timer's schedule.
    void evaluateTriggers() override { app_.triggerControl().checkForTriggerActivation(); }
    void passEngineAtNextSecond() override {
        // The wake-ups are reset when triggers are switched off, so then no pass is planned.
        if (app_.triggerControl().triggerWakeups) {
            app_.triggerControl().triggerWakeups->passAtNextSecond();
        }
    }
    void followCPUSampling() override { app_.triggerControl().checkIfCPUTimerShouldBeRunning(); }
    void followAppAndProcessMonitoring() override { app_.runningApps().setBoolsForAppAndProcessMonitoring(); }
    // The qualified name calls the free function rather than this member, which would call itself
    // without end.
    void followMountTable() override { ::followMountTable(app_); }
    void followSessionScreenSaverExceptions() override {
        app_.screenSaverControl().updateCurrentSessionScreenSaverExceptions(&app_);
    }

    void saveLists(platform::Object* sender) override { app_.preferences().saveTableData(sender); }
    void removeSelectedRow(platform::Object* sender) override { app_.preferences().removeObjectFromTable(sender); }

    void endSheets() override { app_.windows().endAnySheet(&app_); }
    void cancelSheet(platform::Object* cancelButton) override { app_.windows().endAnySheet(cancelButton); }
    void layOutEditorAgain() override { layOutTriggerEditorAgain(app_.layout()); }
    void runOnMainLoop(std::function<void()> operation) override {
        // The operation is posted to the run loop instead of running now, wrapped in whileAlive
        // with the controller parts.
        app_.platform().runLoop->post(
            whileAlive(app_, [operation = std::move(operation)](ControllerParts&) { operation(); }));
    }

    bool batteryInstalled() const override { return app_.batteryInstalled; }
    // A non-owning pointer, null while korvValues is unset.
    KorvValues* machineValues() const override { return app_.korvValues.get(); }

private:
    ControllerParts& app_;
};

}  // namespace

// The caller owns the returned host; it holds a reference to app, not a copy.
std::unique_ptr<TriggersPaneHost> makeTriggersPaneLink(ControllerParts& app) {
    return std::make_unique<TriggersPaneLink>(app);
}
