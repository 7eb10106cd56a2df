// The controller's side of download sessions (features/downloads/): what the
// session asks of the controller, and the operations the status menu,
// scripts and tests call by name.

#include <functional>
#include <memory>
#include <string>

#include "app/ControllerParts.h"
#include "app/DownloadControl.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Alert.h"
#include "interface/debug/DebugScope.h"
#include "core/SessionStartCode.h"
#include "features/downloads/DownloadSession.h"
#include "interface/alerts/AutoDismissingAlerts.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/ui/Application.h"

namespace {

class ControllerDownloadHost final : public DownloadSessionHost {
public:
    explicit ControllerDownloadHost(ControllerParts& app) : app_(app) {}

    // Closed, not only ended: chosen again from the menu while it is up, the
    // new question runs inside the earlier one's modal run, which returns only
    // after it, so an ended question left on screen would stay there, dead.
    void abandonQuestion() override { app_.windows().closeCurrentAlertWithoutAction(); }
    int64_t ask(const std::function<void(platform::ui::Alert& question)>& compose) override {
        auto alert = std::make_shared<KorvAlert>(*app_.platform().application);
        compose(*alert);
        KorvAlert::makeKorvaneFrontmost(*app_.platform().application);
        app_.alerts().currentAlert = alert;
        return app_.windows().runAutoDismissableAlert(alert);
    }
    void bringToFront() override { KorvAlert::makeKorvaneFrontmost(*app_.platform().application); }
    bool sessionActive() const override { return app_.korvSession->isActive(); }
    void endSessionQuietly() override { app_.sessions().endSessionForNewOne(); }
    void startDownloadSession() override {
        app_.korvSession->setDownload(true);
        app_.sessions().startSessionWithDuration(app_.status().statusMenu.get(), SessionStartIndefinite);
    }
    void endSession() override { app_.sessions().killSession(); }
    void showActivity(const std::string& reason) override { app_.korvSession->setActivationReason(reason); }
    void showPercent(long long percent) override {
        if (app_.status().showTime.get()) {
            app_.status().updateStatusItemTitle("↓" + std::to_string(percent) + "%");
        }
    }

private:
    ControllerParts& app_;
};

}  // namespace

void DownloadControl::makeDownloadSession() {
    app_.downloadHost_ = std::make_unique<ControllerDownloadHost>(app_);
    app_.downloadSession_ =
        std::make_unique<DownloadSession>(app_.platform(), *app_.platform().defaults, *app_.downloadHost_);
}

void DownloadControl::selectFileForMonitoring(platform::Object*) {
    DebugScope scope(*app_.debugConsole_, "selectFileForMonitoring");
    if (const auto path = app_.downloadSession_->chooseFile()) {
        startDownloadSession(*path);
    }
}

void DownloadControl::startDownloadSession(const std::string& path) {
    DebugScope scope(*app_.debugConsole_, "startDownloadSession");
    app_.downloadSession_->start(path);
}
