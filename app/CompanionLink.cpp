// The controller's side of the companion's folder: a change refreshes the
// running lists, and the launch and the running lists call it by name.

#include "app/AppDelegate.h"
#include "app/FeatureLinks.h"
#include "features/companion/CompanionFolder.h"
#include "features/running_apps/RunningApps.h"

namespace {

class CompanionLink final : public CompanionSession {
public:
    explicit CompanionLink(AppDelegate& app) : app_(app) {}

    void refreshRunningLists() override { app_.maintainRunningAppsAndProcesses(&app_); }

private:
    AppDelegate& app_;
};

}  // namespace

std::unique_ptr<CompanionSession> makeCompanionLink(AppDelegate& app) { return std::make_unique<CompanionLink>(app); }

void AppDelegate::watchCompanionFolder() { companion_->watch(); }

std::vector<std::string> AppDelegate::getAdditionalProcessesFromKorvaneVuvuzodo() {
    return companion_->processNames(runningApps_->lastAppToQuit);
}
