#pragma once

#include "features/idle/CursorMover.h"
#include "features/idle/IdleWatch.h"
#include "app/ControllerParts.h"
#include "core/KorvValues.h"
#include "platform/ui/Alert.h"

class ControllerParts;

// The controller's side of the idle sampling and the cursor mover: the
// running session, who needs the sample, the lock and screen-saver checks,
// the value helpers and the preferences window's sheets.
class IdleLink final : public IdleWatchSession, public CursorMoverSession {
public:
    explicit IdleLink(ControllerParts& app) : app_(app) {}

    bool sessionActive() const override;
    IdleConsumers consumers() const override;
    std::vector<IdleThreshold> thresholds() const override;
    std::optional<double> readIdleSeconds() const override;
    double readSecondsSinceInput() const override;
    void checkLock() override;
    bool checkCursor() override;
    bool screenSaverAllowed() const override;
    void checkScreenSaver() override;

    bool screenSaverRunning() const override;
    const KorvValues& values() const override;
    void showSheet(const std::shared_ptr<platform::ui::Alert>& alert,
                   std::function<void(int64_t response)> reply) override;
    void endSheet() override;

private:
    ControllerParts& app_;
};
