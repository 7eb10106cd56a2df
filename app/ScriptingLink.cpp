// The controller's side of scripting: the running session, the status menu's
// session boxes and the Triggers switch answer what scripts ask.

#include <memory>

#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "core/KorvSession.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "app/FeatureLinks.h"
#include "core/ControlReads.h"
#include "features/scripting/ScriptOperations.h"
#include "interface/alerts/KorvAlert.h"
#include "interface/triggers/TriggersPane.h"

namespace ui = platform::ui;

namespace {

// Lets scripts query and drive the running session, the status menu's per-session checkboxes and
// the Triggers switch, by forwarding to the controller's parts. Checkbox setters set the box's
// state first and then run the status menu's matching handler with the box as sender.
// makeScriptingLink hands the caller sole ownership of the object.
class ScriptingLink final : public ScriptSession {
public:
    explicit ScriptingLink(ControllerParts& app) : app_(app) {}

    KorvSession* session() const override { return app_.korvSession.get(); }
    bool isLaptop() const override { return app_.thisMacIsLaptop; }
    // The status item as sender makes startSessionWithDuration swap the 0 for the configured
    // default duration.
    void startDefaultSession() override { app_.sessions().startSessionWithDuration(app_.status().statusItem.get(), 0); }
    void startSession(int64_t duration) override {
        // With the status menu as sender, the duration or start code is used as given. A value
        // below SessionStartNoCountdown is refused and logged.
        app_.sessions().startSessionWithDuration(app_.status().statusMenu.get(), duration);
    }
    void endSession() override { app_.sessions().killSession(); }
    void refreshTimeRemaining() override { app_.sessions().refreshTimeRemaining(); }
    void setSessionDisplaySleep(bool allowed) override {
        setAndApply(app_.status().csMenu_AllowDispSleep, allowed, &StatusMenu::enableDisableDisplaySleepFromMenu);
    }
    bool sessionScreenSaverAllowed() const override { return isNotOff(app_.status().csMenu_AllowSS); }
    void setSessionScreenSaver(bool allowed) override {
        setAndApply(app_.status().csMenu_AllowSS, allowed, &StatusMenu::enableDisableScreenSaverTimerFromMenu);
    }
    void setSessionClosedDisplaySleep(bool allowed) override {
        setAndApply(app_.status().csMenu_AllowClsdDispSleep, allowed, &StatusMenu::enableDisableClosedDisplaySleepFromMenu);
    }
    bool triggersEnabled() const override { return app_.triggers().enabled.get(); }
    void setTriggersEnabled(bool enabled) override { app_.triggers().enabled.set(enabled); }
    void showMessage(const std::string& title, const std::string& body) override {
        KorvAlert::displayAlert(app_.platform(), title, body);
    }

private:
    // With no box, nothing happens: no state is set and no handler runs. Otherwise the handler
    // sees the box after its state is set.
    void setAndApply(const platform::Ref<ui::Button>& box, bool on, void (StatusMenu::*apply)(platform::Object*)) {
        if (!box) {
            return;
        }
        box->setState(on ? ui::ControlState::On : ui::ControlState::Off);
        (app_.status().*apply)(box.get());
    }

    ControllerParts& app_;
};

}  // namespace

// The caller owns the result, which keeps a reference to app, so app must outlive it.
std::unique_ptr<ScriptSession> makeScriptingLink(ControllerParts& app) { return std::make_unique<ScriptingLink>(app); }
