#pragma once

#include "interface/status/StatusMenuSession.h"
#include "interface/status/StatusMenuWindows.h"
#include "app/ControllerParts.h"
#include "core/KorvSession.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"

class ControllerParts;

// The controller's side of the status item and its menu: answers them from
// the running session, its clock and the trigger that owns it, and opens the
// windows the controller owns. Before the session exists there is no record.
class StatusMenuLink final : public StatusMenuSession, public StatusMenuWindows {
public:
    explicit StatusMenuLink(ControllerParts& app) : app_(app) {}

    // --- The running session ---
    KorvSession* record() const override;
    bool countingDown() const override;
    int64_t countdownRemaining() const override;
    double countdownSecondsLeft() const override;
    std::optional<platform::Date> clockSessionEnd() const override;
    void refreshTimeRemaining() override;
    void planSessionTick(bool shownFormChanged) override;
    void startSession(platform::Object* sender, int64_t duration) override;
    void endSessionForNewOne() override;
    void endSession() override;
    void askToDisableTriggers() override;
    bool isAskingToDisableTriggers() const override;
    uint64_t triggerScreenSaverDelay() const override;
    void setTriggerScreenSaverDelay(uint64_t step) override;
    void keepTriggerDisplaySleepAsSet() override;
    void keepTriggerScreenSaverAsSet() override;
    void followIdleSampling() override;
    void manageClosedDisplayMode() override;
    void warnAboutClosedDisplaySleep() override;
    bool isWarningAboutClosedDisplaySleep() const override;

    // --- The windows ---
    void showWindow(platform::Object* sender) override;
    void chooseDownload(platform::Object* sender) override;
    void quit(platform::Object* sender) override;
    bool aWindowIsShown() const override;
    bool preferencesShown() const override;
    void askForCustomPictures() override;
    platform::Ref<platform::graphics::Image> customPicture(bool running) const override;
    void layOutInterfaceAgain() override;
    void reactToPrefsChange() override;
    void savePreferences(platform::Object* sender) override;

private:
    ControllerParts& app_;
};
