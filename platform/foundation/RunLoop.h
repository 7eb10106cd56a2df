#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Value.h"

namespace platform {

class Log;

// What runModal answers when the run was stopped without a response, and when
// it was aborted (also when a modal run in virtual time has nothing left to wait for).
inline constexpr int64_t kModalResponseStop = -1000;
inline constexpr int64_t kModalResponseAbort = -1001;

// The main thread's run loop: timers, delayed sends, work posted from other
// threads, the current mode and nested modal runs.
//
// Everything but post() and requestStop() is for the main thread.
//
// Time: timers fire at readings of the monotonic clock of the loop's Clock,
// so they keep their intervals when the wall clock is set and do not count a
// suspend. A timer given a date (Timer::setFireDate) is planned again from the
// wall clock whenever it jumps: on the host a timer descriptor on the wall
// clock that the kernel cancels when the clock is set (and that expires at the
// date itself, also on waking) is watched by the loop; in virtual time the
// loop sees the VirtualClock's jumps; wallClockChanged() tells it after a wake.
// run() waits in real time; advanceBy()/runFor() on a VirtualClock move
// virtual time, firing each due timer with the clock set to its fire time, in
// order of fire time (ties in the order they were scheduled).
//
// A repeating timer re-arms from its previous fire time, so it does not
// drift. When it fires late (several periods went by, e.g. during a modal run
// or a menu in a mode it does not run in), it fires once and its next fire
// time is the first period boundary after the present.
// How a loop waiting in real time sleeps until its next timer, a post or a
// watched descriptor. The loop's own waiter polls its wake-up descriptor and
// the watched ones; a host can wait in another library's main context instead,
// so that the library's event sources run on the main thread between the
// loop's passes, in every mode and in nested runs.
class RunLoopWaiter {
public:
    using Ready = std::function<void(short revents)>;

    virtual ~RunLoopWaiter() = default;
    // Returns when wakeFd is readable, after timeoutMs milliseconds (-1: no
    // limit), or once the waiter's own sources have run. Answers whether
    // wakeFd was seen readable: the loop empties the descriptor itself, and
    // only then.
    virtual bool wait(int wakeFd, int timeoutMs) = 0;
    // Calls ready on the main thread whenever fd is ready for any of events
    // (or in error), until unwatch(id); never again while a call is running.
    virtual void watch(uint64_t id, int fd, short events, Ready ready) = 0;
    virtual void changeWatch(uint64_t id, short events) = 0;
    virtual void unwatch(uint64_t id) = 0;
};

class RunLoop {
public:
    using Task = std::function<void()>;
    using WatchHandler = std::function<void(short revents)>;
    // Called over and over inside a modal run that waits in virtual time; it
    // answers the modal (stopModal/abortModal) or lets time pass (advanceBy).
    using ModalDriver = std::function<void(RunLoop&)>;

    explicit RunLoop(Clock& clock);
    RunLoop(Clock& clock, Log& log);
    ~RunLoop();

    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    Clock& clock() const { return clock_; }

    // --- Timers -----------------------------------------------------------
    // A timer firing interval seconds from now (monotonic), added in the given modes.
    Ref<Timer> scheduleTimer(double interval, bool repeats, Timer::Action action, Value userInfo = {},
                             RunLoopModes modes = RunLoopMode::Default);
    // A timer whose fire time is now + interval, not yet added.
    Ref<Timer> makeTimer(double interval, bool repeats, Timer::Action action, Value userInfo = {}) const;
    // Adds a timer in more modes (adding again widens its modes). An invalid
    // timer, or one already on another run loop, is left alone.
    void addTimer(const Ref<Timer>& timer, RunLoopModes modes = RunLoopMode::Default);
    // Valid timers on this loop, in every mode.
    size_t timerCount() const { return scheduledCount_; }
    // The earliest fire time (monotonic) of a timer that fires in the current mode.
    std::optional<double> nextFireTime() const;
    // The wall clock jumped or the machine woke: timers given a date are
    // planned again from the wall clock (those whose date passed fire on the
    // next pass). The loop notices a jump itself; a host calls this on waking.
    void wallClockChanged();
    // Runs the task (main thread) each time wallClockChanged plans again, for
    // those whose own plan follows the wall clock. Answers an id (never 0).
    uint64_t observeWallClock(Task task);
    void unobserveWallClock(uint64_t id);

    // --- Delayed sends ------------------------------------------------------
    // Runs the task once after the delay, when the loop is in one of the modes
    // (Default unless told otherwise). Answers an id for cancelPerform (never 0).
    uint64_t performAfterDelay(double seconds, Task task, RunLoopModes modes = RunLoopMode::Default);
    // Cancels a delayed send that has not run; false when there is none.
    bool cancelPerform(uint64_t id);

    // --- Hand-over to the main thread ---------------------------------------
    // Thread-safe; never waits for the main thread. Posted work runs in every
    // mode, in the order posted, on the next pass of the loop.
    void post(Task task);
    // The same, but the task waits until the loop is in one of the modes (the
    // way an event source added in the default mode waits while a menu is
    // tracked or a modal panel runs). Tasks of other modes keep their order.
    void post(Task task, RunLoopModes modes);
    // Whether the calling thread is running this loop's posted work and timers
    // now: what it posts meanwhile runs before the loop sleeps again, without
    // a wake-up of its own.
    bool isRunningWork() const;

    // --- Descriptors ----------------------------------------------------------
    // Runs handler on the main thread, in every mode and in nested modal runs,
    // whenever fd is ready for any of events (poll(2) bits; POLLERR/POLLHUP are
    // always reported). Answers an id (never 0). The handler is not run again
    // while it runs (a modal run inside it does not re-enter it), and it must
    // not block: read what is queued without waiting. runUntilIdle, and each
    // pass of advanceBy in virtual time, look at the descriptors without waiting
    // (on the loop's own poll; another waiter looks at them when it waits).
    uint64_t watch(int fd, short events, WatchHandler handler);
    void changeWatch(uint64_t id, short events);  // e.g. asking for POLLOUT while output waits
    void unwatch(uint64_t id);                     // safe inside the handler itself
    size_t watchCount() const { return watches_.size(); }

    // --- Modes --------------------------------------------------------------
    // The mode entered last of those not yet left; Default below them all.
    RunLoopMode currentMode() const { return modes_.back().mode; }
    // Enters the mode (menu tracking enters EventTracking while its menu is
    // open, a modal run ModalPanel) and answers the entry's id (never 0).
    uint64_t pushMode(RunLoopMode mode);
    // Leaves the entry with this id wherever it lies: a menu tracked when a
    // modal run began may close before the run ends, and each leaves only
    // its own mode. Leaving an entry already left does nothing.
    void popMode(uint64_t id);

    class ModeScope {
    public:
        ModeScope(RunLoop& loop, RunLoopMode mode) : loop_(loop), id_(loop.pushMode(mode)) {}
        ~ModeScope() { loop_.popMode(id_); }
        ModeScope(const ModeScope&) = delete;
        ModeScope& operator=(const ModeScope&) = delete;

    private:
        RunLoop& loop_;
        uint64_t id_;
    };

    // --- Modal runs -----------------------------------------------------------
    // Runs a nested loop in ModalPanel mode until stopModal or abortModal ends it
    // and answers the response. Only ModalPanel and Common timers fire meanwhile.
    // With a modal driver (set on the loop, or given for this run) the driver is
    // called repeatedly; after kModalIdleRounds rounds in a row in which it
    // neither ends the run nor makes anything happen (no time passes, no work
    // runs) the run is aborted, so a test never hangs. Without a
    // driver, on a VirtualClock the run does what is due and, if not ended,
    // answers kModalResponseAbort; on a real clock it waits in real time.
    // requestStop() aborts every modal run.
    static constexpr int kModalIdleRounds = 100;
    int64_t runModal();
    int64_t runModal(ModalDriver driver);
    // Ends the innermost modal run with the response. Harmless outside one.
    void stopModal(int64_t response = kModalResponseStop);
    // Ends the innermost modal run with kModalResponseAbort. Harmless outside one.
    void abortModal();
    bool isModalRunning() const { return !modalRuns_.empty(); }
    size_t modalDepth() const { return modalRuns_.size(); }
    // Whether the modal run at this depth (0: the outermost) was ended: it
    // returns once the runs nested inside it have returned.
    bool isModalRunEnded(size_t depth) const { return modalEnded(depth); }
    void setModalDriver(ModalDriver driver) { modalDriver_ = std::move(driver); }

    // --- Waiting ----------------------------------------------------------------
    // Chosen once at start, before run(); null goes back to the loop's own poll.
    // Descriptors already watched move to the new waiter.
    void setWaiter(std::unique_ptr<RunLoopWaiter> waiter);

    // --- Running --------------------------------------------------------------
    // The program's main loop, in real time: runs posted work and due timers,
    // then sleeps until the next timer or a post; returns after stop().
    void run();
    // Ends run() (main thread).
    void stop() { requestStop(); }
    // Ends run() from any thread, and is async-signal-safe. A request made
    // while run() is not running makes the next run() return at once.
    void requestStop();

    // Runs posted work and due timers of the current mode until none is left.
    void runUntilIdle();
    // Lets the given time pass, firing due timers in order. On a VirtualClock
    // time moves at once; on a real clock the loop runs for that long.
    void advanceBy(double seconds);
    // The same as advanceBy.
    void runFor(double seconds);

private:
    // A timer's place in the fire order of one mode. Entries are not removed
    // when a timer is unscheduled: they go stale (the timer's sequence moved
    // on) and are dropped when they come to the top, or all at once when
    // stale entries make up most of a queue.
    struct Entry {
        double fireTime;
        uint64_t sequence;
        Ref<Timer> timer;
        bool isStale() const { return !timer->scheduled_ || timer->sequence_ != sequence; }
    };
    struct FireQueue {
        std::vector<Entry> heap;  // a min-heap by (fire time, sequence)
        size_t stale = 0;
    };
    struct ModalRun {
        bool ended = false;
        int64_t response = kModalResponseAbort;
    };
    struct Posted {
        Task task;
        RunLoopModes modes;
    };
    struct Watch {
        int fd;
        short events;
        std::shared_ptr<WatchHandler> handler;  // held by a running call, so unwatch inside it is safe
        bool running = false;
    };

    friend class Timer;
    void schedule(Timer& timer);
    void unschedule(Timer& timer);
    void reportFailure(std::string_view what) const;

    int64_t runModalWith(const ModalDriver& driver);
    bool modalEnded(size_t index) const { return index < modalRuns_.size() && modalRuns_[index].ended; }
    // Runs posted work and due timers until none is left, or until the given
    // function answers true. A loop that does not sleep (runUntilIdle, virtual
    // time) looks at the watched descriptors on each pass, without waiting.
    void drain(const std::function<bool()>& interrupted = {}, bool lookAtWatches = false);
    bool runPosted(const std::function<bool()>& interrupted);
    // The timer due first in the current mode (null when none).
    const Ref<Timer>* firstTimerOfCurrentMode() const;
    // When a loop waiting in real time must wake: the earliest fire time plus
    // tolerance among the current mode's timers.
    std::optional<double> nextWakeTime() const;
    // Seconds from now until the monotonic reading, 0 when it passed (-1 for none: no limit).
    double secondsUntil(std::optional<double> time) const;
    // The earliest date of a scheduled timer given one.
    std::optional<Date> earliestWallDate() const;
    // Keeps the host's wall-clock descriptor armed at the earliest such date.
    void armWallClockWatch();
    void wallClockWatchReady();
    void dropStaleTop(FireQueue& queue) const;
    void fireScheduled(Ref<Timer> timer);
    void advanceVirtual(double seconds);
    void runRealFor(double seconds);
    void waitForWork(double maximumSeconds);
    void wake();
    void runWatch(uint64_t id, short revents);
    // The loop's own poll of the wake-up descriptor (when >= 0) and the watched
    // descriptors whose handlers are not running; runs the ready ones' handlers.
    // Answers whether the wake-up descriptor was readable.
    bool pollWatches(int wakeFd, int timeoutMs);

    Clock& clock_;
    VirtualClock* virtualClock_;
    Log* log_ = nullptr;

    uint64_t nextSequence_ = 1;
    mutable FireQueue queues_[3];  // per mode
    size_t scheduledCount_ = 0;
    std::map<uint64_t, Ref<Timer>> performs_;
    uint64_t nextPerformId_ = 1;

    struct ModeEntry {
        uint64_t id;
        RunLoopMode mode;
    };
    std::vector<ModeEntry> modes_{ModeEntry{0, RunLoopMode::Default}};  // the bottom one is never left
    uint64_t nextModeId_ = 1;
    std::vector<ModalRun> modalRuns_;
    ModalDriver modalDriver_;
    uint64_t workDone_ = 0;  // timers fired and tasks run, to see whether a modal round did anything
    size_t wallTimers_ = 0;  // scheduled timers given a date
    uint64_t wallChangesSeen_ = 0;  // the VirtualClock's jumps already planned for
    std::map<uint64_t, std::shared_ptr<Task>> wallClockObservers_;
    uint64_t nextWallClockObserver_ = 1;
    int wallClockFd_ = -1;   // real time: a timerfd on the wall clock, cancelled when it is set
    uint64_t wallClockWatch_ = 0;
    std::optional<Date> wallClockArmed_;

    std::mutex postedMutex_;
    std::deque<Posted> posted_;
    std::atomic<bool> stopRequested_{false};
    int wakeFd_ = -1;
    std::map<uint64_t, Watch> watches_;
    uint64_t nextWatchId_ = 1;
    std::unique_ptr<RunLoopWaiter> waiter_;
};

}  // namespace platform
