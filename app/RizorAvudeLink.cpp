// The controller's side of Rizor Avude: what the running session and the
// stored lists tell it, and the operations the launch, scripts and the lists call by name.

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/RizorAvudeControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "app/FeatureLinks.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "interface/alerts/KorvAlert.h"

namespace {

// Answers RizorAvudeSession's questions and runs its operations by reaching into the controller's
// parts; it keeps only a reference to the controller, so it must not outlive it.
class RizorAvudeLink final : public RizorAvudeSession {
public:
    explicit RizorAvudeLink(ControllerParts& app) : app_(app) {}

    // Active only when a KorvSession exists and reports itself active; with no session the answer
    // is false.
    bool sessionActive() const override { return app_.korvSession && app_.korvSession->isActive(); }
    // Counts as on a network when at least one IP address is reported; no korvValues and an empty
    // address list both give false.
    bool onNetwork() const override { return app_.korvValues && !app_.korvValues->getIPAddresses().empty(); }
    // The drive list goes to the preference store's table saver, which is handed the feature's
    // drives object.
    void saveList() override { app_.preferences().saveTableData(app_.rizorAvude().drives.get()); }
    void removeSelectedRow(platform::Object* sender) override { app_.preferences().removeObjectFromTable(sender); }
    // A change in the list's lines makes the status menu place its drives item again.
    void linesChanged() override { app_.status().placeDrivesItem(); }
    void showMessage(const std::string& title, const std::string& body) override {
        KorvAlert::displayAlert(app_.platform(), title, body);
    }

private:
    ControllerParts& app_;
};

}  // namespace

// The feature gets its session as the base type and owns it from then on.
std::unique_ptr<RizorAvudeSession> makeRizorAvudeLink(ControllerParts& app) {
    return std::make_unique<RizorAvudeLink>(app);
}

// Both actions ignore their sender and pass straight to the feature, so rizorAvude_ must already
// be made.
void RizorAvudeControl::enableDisableRizorAvude(platform::Object*) { app_.rizorAvude_->enabledChanged(); }

void RizorAvudeControl::updateRizorAvudeList(platform::Object*) { app_.rizorAvude_->updateList(); }
