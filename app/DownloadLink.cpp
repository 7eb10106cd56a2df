// The controller's side of download sessions (features/downloads/): what the
// session asks of the controller, and the operations the status menu,
// scripts and tests call by name.

#include <functional>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"
#include "core/SessionStartCode.h"
#include "features/downloads/DownloadSession.h"
#include "interface/alerts/AutoDismissingAlerts.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/ui/Application.h"

namespace {

class ControllerDownloadHost final : public DownloadSessionHost {
public:
    explicit ControllerDownloadHost(AppDelegate& app) : app_(app) {}

    void abandonQuestion() override {
        if (app_.alerts().currentAlert) {
            app_.alerts().currentAlert->setAlertDefaultAction(std::string());
            app_.alerts().currentAlert->abandon();
        }
    }
    int64_t ask(const std::function<void(platform::ui::Alert& question)>& compose) override {
        auto alert = std::make_shared<KorvAlert>(*app_.platform().application);
        compose(*alert);
        KorvAlert::makeKorvaneFrontmost(*app_.platform().application);
        app_.alerts().currentAlert = alert;
        return app_.runAutoDismissableAlert(alert);
    }
    void bringToFront() override { KorvAlert::makeKorvaneFrontmost(*app_.platform().application); }
    bool sessionActive() const override { return app_.korvSession->isActive(); }
    void endSessionQuietly() override { app_.endSessionForNewOne(); }
    void startDownloadSession() override {
        app_.korvSession->setDownload(true);
        app_.startSessionWithDuration(app_.status().statusMenu.get(), SessionStartIndefinite);
    }
    void endSession() override { app_.killSession(); }
    void showActivity(const std::string& reason) override { app_.korvSession->setActivationReason(reason); }
    void showPercent(long long percent) override {
        if (app_.status().showTime.get()) {
            app_.status().updateStatusItemTitle("↓" + std::to_string(percent) + "%");
        }
    }

private:
    AppDelegate& app_;
};

}  // namespace

void AppDelegate::makeDownloadSession() {
    downloadHost_ = std::make_unique<ControllerDownloadHost>(*this);
    downloadSession_ = std::make_unique<DownloadSession>(platform_, *platform_.defaults, *downloadHost_);
}

void AppDelegate::selectFileForMonitoring(platform::Object*) {
    DebugScope scope(*debugConsole_, "selectFileForMonitoring");
    if (const auto path = downloadSession_->chooseFile()) {
        startDownloadSession(*path);
    }
}

void AppDelegate::startDownloadSession(const std::string& path) {
    DebugScope scope(*debugConsole_, "startDownloadSession");
    downloadSession_->start(path);
}
