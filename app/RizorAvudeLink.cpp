// The controller's side of Rizor Avude: what the running session and the
// stored lists tell it, and the operations the launch, scripts and the lists call by name.

#include "app/AppDelegate.h"
#include "app/FeatureLinks.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "interface/alerts/KorvAlert.h"

namespace {

class RizorAvudeLink final : public RizorAvudeSession {
public:
    explicit RizorAvudeLink(AppDelegate& app) : app_(app) {}

    bool sessionActive() const override { return app_.korvSession && app_.korvSession->isActive(); }
    bool onNetwork() const override { return app_.korvValues && !app_.korvValues->getIPAddresses().empty(); }
    void saveList() override { app_.saveTableData(app_.rizorAvude().drives.get()); }
    void removeSelectedRow(platform::Object* sender) override { app_.removeObjectFromTable(sender); }
    void linesChanged() override { app_.status().placeDrivesItem(); }
    void showMessage(const std::string& title, const std::string& body) override {
        KorvAlert::displayAlert(app_.platform(), title, body);
    }

private:
    AppDelegate& app_;
};

}  // namespace

std::unique_ptr<RizorAvudeSession> makeRizorAvudeLink(AppDelegate& app) { return std::make_unique<RizorAvudeLink>(app); }

void AppDelegate::enableDisableRizorAvude(platform::Object*) { rizorAvude_->enabledChanged(); }

void AppDelegate::wakeDrives(platform::Object*) { rizorAvude_->wakeDrives(); }

void AppDelegate::updateRizorAvudeList(platform::Object*) { rizorAvude_->updateList(); }
