// The controller's side of the notifications: what the running session tells them.

#include "app/AppDelegate.h"
#include "app/FeatureLinks.h"
#include "features/notifications/Notifications.h"

namespace {

class NotificationsLink final : public NotificationsSession {
public:
    explicit NotificationsLink(AppDelegate& app) : app_(app) {}

    bool sessionActive() const override { return app_.korvSession && app_.korvSession->isActive(); }
    bool triggerSession() const override { return app_.korvSession && app_.korvSession->isTrigger(); }
    std::optional<std::string> alertOutputDevice() const override {
        return app_.korvValues ? app_.korvValues->systemAudioDeviceID() : std::nullopt;
    }
    void soundChosen() override {
        if (app_.allowPrefsSave) {
            app_.savePreferences(&app_);
        }
    }

private:
    AppDelegate& app_;
};

}  // namespace

std::unique_ptr<NotificationsSession> makeNotificationsLink(AppDelegate& app) {
    return std::make_unique<NotificationsLink>(app);
}
