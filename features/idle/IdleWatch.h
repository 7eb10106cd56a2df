#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "features/idle/IdleDecisions.h"
#include "platform/Platform.h"
#include "platform/foundation/Timer.h"

// What the idle sampling needs of the session side, answered by the
// controller: who needs the sample, when their checks come due, the readings,
// and the checks it runs.
class IdleWatchSession {
public:
    virtual ~IdleWatchSession() = default;

    virtual bool sessionActive() const = 0;
    virtual IdleConsumers consumers() const = 0;
    // When the checks of those who need the sample come due.
    virtual std::vector<IdleThreshold> thresholds() const = 0;
    // The idle time in seconds; nullopt when it cannot be read.
    virtual std::optional<double> readIdleSeconds() const = 0;
    virtual double readSecondsSinceInput() const = 0;
    virtual void checkLock() = 0;
    // True when it glided the pointer, which counts as input.
    virtual bool checkCursor() = 0;
    // Whether the running session may start the screen saver: then it checks.
    virtual bool screenSaverAllowed() const = 0;
    virtual void checkScreenSaver() = 0;
};

// The idle sampler of a running session, while the lock, the cursor mover or
// the screen saver needs its sample; all of them see the same sample. It
// samples when the first of their checks can come due if the person stays
// away, not each second: a person who comes back in between only moves that
// moment later, which the sample then finds. A reading may be the answer a
// desktop service gave a while ago: it is asked afresh a moment before each
// sample. Main thread only.
class IdleWatch {
public:
    // How long before a sample the readings are asked afresh.
    static constexpr double kFreshReadingLead = 0.5;

    IdleWatch(platform::Platform& platform, IdleWatchSession& session);
    ~IdleWatch();
    IdleWatch(const IdleWatch&) = delete;
    IdleWatch& operator=(const IdleWatch&) = delete;

    // The last sample in whole seconds, kept while it does not sample (0 after launch).
    uint64_t idleSeconds() const { return idleSeconds_; }
    uint64_t secondsSinceInput() const { return secondsSinceInput_; }

    // Samples soon, or stops, as the session and the consumers need; followed
    // again whenever one of them or their settings change.
    void follow();
    // One sample: reads, runs the checks that need it, plans the next.
    void sample();
    void stop();
    bool sampling() const { return timer_ && timer_->isValid(); }

private:
    // The readings are asked for now and the sample taken once they came.
    void sampleFreshly();
    void plan(double seconds);

    platform::Platform& platform_;
    IdleWatchSession& session_;
    platform::Ref<platform::Timer> timer_;
    uint64_t idleSeconds_ = 0;
    uint64_t secondsSinceInput_ = 0;
};
