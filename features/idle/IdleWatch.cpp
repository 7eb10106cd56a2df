#include "features/idle/IdleWatch.h"

#include "app/TickTolerance.h"
#include "platform/foundation/RunLoop.h"

namespace {

constexpr double kIdleSamplingInterval = 1.0;

}  // namespace

IdleWatch::IdleWatch(platform::Platform& platform, IdleWatchSession& session) : platform_(platform), session_(session) {}

IdleWatch::~IdleWatch() { stop(); }

void IdleWatch::stop() {
    if (timer_) {
        timer_->invalidate();
    }
}

void IdleWatch::follow() {
    if (!session_.sessionActive() || !idleSampleIsNeeded(session_.consumers())) {
        stop();
        return;
    }
    if (sampling()) {
        return;
    }
    timer_ = platform_.runLoop->scheduleTimer(kIdleSamplingInterval, true, [this](platform::Timer&) { sample(); });
    timer_->setTolerance(kSessionTickTolerance);
}

void IdleWatch::sample() {
    const IdleConsumers consumers = session_.consumers();
    if (!idleSampleIsNeeded(consumers)) {
        return;
    }
    // An idle time that cannot be read counts as an active user.
    const int64_t idle = session_.readIdleSeconds();
    idleSeconds_ = idle < 0 ? 0 : static_cast<uint64_t>(idle);
    secondsSinceInput_ = session_.readSecondsSinceInput();
    if (consumers.lockOnInactivity) {
        session_.checkLock();
    }
    if (consumers.moveMouse) {
        session_.checkCursor();
    }
    if (session_.screenSaverAllowed()) {
        session_.checkScreenSaver();
    }
}
