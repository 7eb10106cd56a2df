// The controller's side of the companion's folder: a change refreshes the
// running lists, and the launch and the running lists call it by name.

#include "app/ControllerParts.h"
#include "app/CompanionControl.h"
#include "app/FeatureLinks.h"
#include "features/companion/CompanionFolder.h"
#include "features/running_apps/RunningApps.h"

namespace {

class CompanionLink final : public CompanionSession {
public:
    explicit CompanionLink(ControllerParts& app) : app_(app) {}

    void refreshRunningLists() override { app_.runningApps().maintainRunningAppsAndProcesses(&app_); }

private:
    ControllerParts& app_;
};

}  // namespace

std::unique_ptr<CompanionSession> makeCompanionLink(ControllerParts& app) {
    return std::make_unique<CompanionLink>(app);
}

void CompanionControl::watchCompanionFolder() { app_.companion_->watch(); }

std::vector<std::string> CompanionControl::getAdditionalProcessesFromKorvaneVuvuzodo() {
    return app_.companion_->processNames(app_.runningApps_->lastAppToQuit);
}
