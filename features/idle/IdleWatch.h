#pragma once

#include <cstdint>

#include "features/idle/IdleDecisions.h"
#include "platform/Platform.h"
#include "platform/foundation/Timer.h"

// What the idle sampling needs of the session side, answered by the
// controller: who needs the sample, the readings, and the checks it runs.
class IdleWatchSession {
public:
    virtual ~IdleWatchSession() = default;

    virtual bool sessionActive() const = 0;
    virtual IdleConsumers consumers() const = 0;
    // The idle time in seconds; negative when it cannot be read.
    virtual int64_t readIdleSeconds() const = 0;
    virtual uint64_t readSecondsSinceInput() const = 0;
    virtual void checkLock() = 0;
    virtual void checkCursor() = 0;
    // Whether the running session may start the screen saver: then it checks.
    virtual bool screenSaverAllowed() const = 0;
    virtual void checkScreenSaver() = 0;
};

// The idle sampler of a running session. It ticks once a second only while
// the lock, the cursor mover or the screen saver needs its sample; all of
// them then see the same sample in the same tick. Main thread only.
class IdleWatch {
public:
    IdleWatch(platform::Platform& platform, IdleWatchSession& session);
    ~IdleWatch();
    IdleWatch(const IdleWatch&) = delete;
    IdleWatch& operator=(const IdleWatch&) = delete;

    // The last sample in seconds, kept while it does not sample (0 after launch).
    uint64_t idleSeconds() const { return idleSeconds_; }
    uint64_t secondsSinceInput() const { return secondsSinceInput_; }

    // Starts or stops the ticks as the session and the consumers need;
    // followed again whenever one of them changes.
    void follow();
    // One tick: samples, then runs the checks that need the sample.
    void sample();
    void stop();
    bool sampling() const { return timer_ && timer_->isValid(); }

private:
    platform::Platform& platform_;
    IdleWatchSession& session_;
    platform::Ref<platform::Timer> timer_;
    uint64_t idleSeconds_ = 0;
    uint64_t secondsSinceInput_ = 0;
};
