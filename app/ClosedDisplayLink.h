#pragma once

#include "features/closed_display/ClosedDisplaySession.h"
#include "app/ControllerParts.h"
#include "platform/foundation/Object.h"

class ControllerParts;

// The controller's side of the closed-display feature: answers it from the
// running session, the lock, the warnings and the status menu. Before the
// session exists there is no session and nothing to switch.
class ClosedDisplayLink final : public ClosedDisplaySession {
public:
    explicit ClosedDisplayLink(ControllerParts& app) : app_(app) {}

    bool sessionActive() const override;
    bool triggerSession() const override;
    bool closedDisplayModeOn() const override;
    void switchClosedDisplayMode(bool on) override;
    bool closingTheLidCounts() const override;
    void lockScreen() override;
    void warnAboutClosedDisplaySleep() override;
    void tellTriggerSessionDecides(bool allowsSleep) override;
    void playWarningTone(const platform::Ref<platform::ui::Sound>& tone) override;
    void showAllowedInMenu(bool allowed) override;
    void trace(const char* operation, bool entering) override;

private:
    ControllerParts& app_;
};
