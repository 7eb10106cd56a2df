#include "features/idle/IdleWatch.h"

#include <cmath>

#include "core/TickTolerance.h"
#include "platform/foundation/RunLoop.h"

namespace {

// A sample planned for the moment a reading reaches a whole second comes a
// little after it, so that the reading, truncated, is that second.
constexpr double kPastTheSecond = 0.05;

uint64_t wholeSeconds(double seconds) { return seconds > 0 ? static_cast<uint64_t>(std::floor(seconds)) : 0; }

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
    // What changed may bring a check due sooner than planned; a sample due
    // within that time already stays, however often this is asked.
    const double soonest = platform_.runLoop->clock().monotonic() + kFreshReadingLead;
    if (!sampling() || timer_->fireTime() > soonest) {
        sampleFreshly();
    }
}

void IdleWatch::sampleFreshly() {
    stop();
    session_.readIdleSeconds();
    session_.readSecondsSinceInput();
    timer_ = platform_.runLoop->scheduleTimer(kFreshReadingLead, false, [this](platform::Timer&) { sample(); });
    timer_->setTolerance(kSessionTickTolerance);
}

void IdleWatch::plan(double seconds) {
    stop();
    if (seconds <= kFreshReadingLead) {
        // The readings of the sample just taken are fresh still.
        timer_ = platform_.runLoop->scheduleTimer(seconds, false, [this](platform::Timer&) { sample(); });
    } else {
        timer_ = platform_.runLoop->scheduleTimer(seconds - kFreshReadingLead, false,
                                                  [this](platform::Timer&) { sampleFreshly(); });
    }
    timer_->setTolerance(kSessionTickTolerance);
}

void IdleWatch::sample() {
    stop();
    const IdleConsumers consumers = session_.consumers();
    if (!session_.sessionActive() || !idleSampleIsNeeded(consumers)) {
        return;
    }
    // An idle time that cannot be read counts as an active user.
    const double idle = session_.readIdleSeconds().value_or(0.0);
    double quietInput = session_.readSecondsSinceInput();
    idleSeconds_ = wholeSeconds(idle);
    secondsSinceInput_ = wholeSeconds(quietInput);
    if (consumers.lockOnInactivity) {
        session_.checkLock();
    }
    if (consumers.moveMouse && session_.checkCursor()) {
        quietInput = 0;
    }
    if (session_.screenSaverAllowed()) {
        session_.checkScreenSaver();
    }
    // A check may have ended the session, or planned anew through follow().
    if (!session_.sessionActive() || sampling()) {
        return;
    }
    const double wait = secondsUntilNextIdleSample(session_.thresholds(), idle, quietInput);
    plan(wait + kPastTheSecond);
}
