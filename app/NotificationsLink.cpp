// The controller's side of the notifications: what the running session tells them.

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/FeatureLinks.h"
#include "features/notifications/Notifications.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/ui/Application.h"

namespace {

// Answers each notifications question from the controller parts it holds by reference, so those
// parts must outlive it; a missing session or values object gives false or no value instead of
// failing.
class NotificationsLink final : public NotificationsSession {
public:
    explicit NotificationsLink(ControllerParts& app) : app_(app) {}

    bool sessionActive() const override { return app_.korvSession && app_.korvSession->isActive(); }
    bool triggerSession() const override { return app_.korvSession && app_.korvSession->isTrigger(); }
    std::optional<std::string> alertOutputDevice() const override {
        return app_.korvValues ? app_.korvValues->systemAudioDeviceID() : std::nullopt;
    }
    // The store is written only while allowPrefsSave is set, so a sound picked during launch or
    // after a reset is not written; the controller parts are passed as sender.
    void soundChosen() override {
        if (app_.preferences().allowPrefsSave) {
            app_.preferences().savePreferences(&app_);
        }
    }
    void bringToFront() override { KorvAlert::makeKorvaneFrontmost(*app_.platform().application); }
    void showMessage(const std::string& title, const std::string& body) override {
        KorvAlert::displayAlert(app_.platform(), title, body);
    }

private:
    ControllerParts& app_;
};

}  // namespace

// The result implements NotificationsSession and keeps a reference to app.
std::unique_ptr<NotificationsSession> makeNotificationsLink(ControllerParts& app) {
    return std::make_unique<NotificationsLink>(app);
}
