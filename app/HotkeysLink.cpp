// The controller's side of the hotkeys: the running session and the status
// menu answer them, and the launch binds the keys by name.

#include "app/ControllerParts.h"
#include "app/HotkeysControl.h"
#include "app/SessionControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "app/FeatureLinks.h"
#include "core/ControlReads.h"
#include "core/SessionStartCode.h"
#include "features/hotkeys/Hotkeys.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Workspace.h"

namespace ui = platform::ui;

namespace {

// Answers the hotkeys feature from the controller's session, session control and status menu. It
// holds only a reference to the controller's parts, which must outlive it.
class HotkeysLink final : public HotkeySession {
public:
    explicit HotkeysLink(ControllerParts& app) : app_(app) {}

    // A missing session counts as inactive rather than being dereferenced.
    bool sessionActive() const override { return app_.korvSession && app_.korvSession->isActive(); }
    bool triggerSession() const override { return app_.korvSession && app_.korvSession->isTrigger(); }
    // The open menu is cancelled first, then the status part asks about disabling triggers.
    void askToDisableTriggers() override {
        closeStatusMenu();
        app_.status().askToDisableTriggersSoon();
    }
    void endSession() override { app_.sessions().killSession(); }
    // The status item is the sender and the duration is 0; startSessionWithDuration decides what 0
    // means.
    void startDefaultSession() override { app_.sessions().startSessionWithDuration(app_.status().statusItem.get(), 0); }
    void startSession(int64_t duration) override {
        app_.sessions().startSessionWithDuration(app_.status().statusMenu.get(), duration);
    }
    // The countdown is started first. The session then starts with the SessionStartNoCountdown
    // code and the controller as sender.
    void startCountdownSession(int64_t seconds) override {
        app_.sessions().startCountdown(seconds);
        app_.sessions().startSessionWithDuration(&app_, SessionStartNoCountdown);
    }
    bool statusMenuOpen() const override { return app_.status().statusMenuOpen; }
    void closeStatusMenu() override {
        if (app_.status().statusMenu) {
            app_.status().statusMenu->cancelTracking();
        }
    }
    void rememberFrontmostApplication() override {
        app_.status().previousFrontmostApp = app_.platform().application->workspace().frontmostApplication();
    }
    void bringToFront() override { KorvAlert::makeKorvaneFrontmost(*app_.platform().application); }
    void showStatusMenu(platform::Object* sender) override { app_.status().showStatusMenu(sender); }
    // Returns nullopt when no session runs or the menu box is missing. Otherwise it returns the
    // box's tick after the menu handler has acted on it.
    std::optional<bool> flipDisplaySleep() override {
        const auto& box = app_.status().csMenu_AllowDispSleep;
        if (!sessionActive() || !box) {
            return std::nullopt;
        }
        // Ticked exactly when the display is kept awake now: the press flips it.
        box->setState(app_.korvSession->returnCanDisplaySleep() ? ui::ControlState::Off : ui::ControlState::On);
        app_.status().enableDisableDisplaySleepFromMenu(box.get());
        return isTicked(box);
    }
    std::optional<bool> flipScreenSaver() override {
        const auto& box = app_.status().csMenu_AllowSS;
        if (!sessionActive() || !box) {
            return std::nullopt;
        }
        // Pressed again while the delay question it asked is up: that
        // question answers it, and the box stays as it is.
        if (app_.status().isAskingForScreenSaverDelay()) {
            return isTicked(box);
        }
        // Any state but Off, mixed included, flips to Off.
        box->setState(isNotOff(box) ? ui::ControlState::Off : ui::ControlState::On);
        app_.status().enableDisableScreenSaverTimerFromMenu(box.get());
        return isTicked(box);
    }

private:
    ControllerParts& app_;
};

}  // namespace

// The caller owns the link, and the link must not outlive the parts it refers to.
std::unique_ptr<HotkeySession> makeHotkeysLink(ControllerParts& app) { return std::make_unique<HotkeysLink>(app); }

void HotkeysControl::setUpHotKeyBindings() { app_.hotkeys_->bindKeys(); }
