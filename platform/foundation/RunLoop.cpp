#include "platform/foundation/RunLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"

namespace platform {

namespace {

// The loop whose posted work and timers this thread is running now. What the
// thread posts to that loop meanwhile runs before the loop sleeps again, so it
// needs no wake-up: a tick's own posts cost no descriptor writes and reads.
thread_local const RunLoop* drainingLoop = nullptr;

// Marks the thread as draining the loop for as long as it lives; a wait
// inside (a nested run) clears the mark, and it is set again on each round.
class DrainingMark {
public:
    explicit DrainingMark(const RunLoop* loop) : outer_(drainingLoop) { drainingLoop = loop; }
    ~DrainingMark() { drainingLoop = outer_; }
    DrainingMark(const DrainingMark&) = delete;
    DrainingMark& operator=(const DrainingMark&) = delete;

private:
    const RunLoop* outer_;
};

size_t modeIndex(RunLoopMode mode) { return static_cast<size_t>(mode); }

// Orders a heap so that its front is the earliest fire time, ties going to
// the timer scheduled first.
template <class E>
bool firesLaterThan(const E& a, const E& b) {
    return a.fireTime > b.fireTime || (a.fireTime == b.fireTime && a.sequence > b.sequence);
}

constexpr RunLoopMode kAllModes[] = {RunLoopMode::Default, RunLoopMode::EventTracking, RunLoopMode::ModalPanel};

// Runs a task, turning an escaping exception into a report.
template <class Fn, class Report>
void runGuarded(Fn&& fn, Report&& report) {
    try {
        fn();
    } catch (const std::exception& error) {
        report(error.what());
    } catch (...) {
        report("unknown error");
    }
}

}  // namespace

static_assert(std::atomic<bool>::is_always_lock_free, "requestStop must be async-signal-safe");

RunLoop::RunLoop(Clock& clock) : clock_(clock), virtualClock_(dynamic_cast<VirtualClock*>(&clock)) {
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (virtualClock_ != nullptr) {
        wallChangesSeen_ = virtualClock_->wallClockChanges();
    } else {
        wallClockFd_ = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    }
}

RunLoop::RunLoop(Clock& clock, Log& log) : RunLoop(clock) {
    log_ = &log;
    if (wakeFd_ < 0) {
        log.write("The run loop could not create its wake-up descriptor; it polls instead");
    }
}

RunLoop::~RunLoop() {
    waiter_.reset();  // its sources call back into this loop
    // Timers outlive the loop when someone holds them; they must forget it.
    for (FireQueue& queue : queues_) {
        for (Entry& entry : queue.heap) {
            if (entry.timer->loop_ == this) {
                entry.timer->loop_ = nullptr;
                entry.timer->scheduled_ = false;
            }
        }
    }
    for (auto& [id, timer] : performs_) {
        timer->loop_ = nullptr;
    }
    if (wakeFd_ >= 0) {
        close(wakeFd_);
    }
    if (wallClockFd_ >= 0) {
        close(wallClockFd_);
    }
}

void RunLoop::reportFailure(std::string_view what) const {
    if (log_ != nullptr) {
        log_->write("A run loop task failed: " + std::string(what));
    }
}

// --- Timers -----------------------------------------------------------------

Ref<Timer> RunLoop::makeTimer(double interval, bool repeats, Timer::Action action, Value userInfo) const {
    const double delay = std::isfinite(interval) && interval > 0.0 ? interval : 0.0;
    return std::make_shared<Timer>(clock_.monotonic() + delay, interval, repeats, std::move(action),
                                   std::move(userInfo));
}

Ref<Timer> RunLoop::scheduleTimer(double interval, bool repeats, Timer::Action action, Value userInfo,
                                  RunLoopModes modes) {
    Ref<Timer> timer = makeTimer(interval, repeats, std::move(action), std::move(userInfo));
    addTimer(timer, modes);
    return timer;
}

void RunLoop::addTimer(const Ref<Timer>& timer, RunLoopModes modes) {
    if (!timer || !timer->valid_ || (timer->loop_ != nullptr && timer->loop_ != this)) {
        return;
    }
    if (timer->loop_ == this && !timer->scheduled_) {
        timer->modes_ = timer->modes_ | modes;  // firing now: re-armed in these modes afterwards
        return;
    }
    if (timer->loop_ == this) {
        unschedule(*timer);
        timer->modes_ = timer->modes_ | modes;
    } else {
        timer->loop_ = this;
        timer->modes_ = modes;
    }
    schedule(*timer);
}

// The timer is owned by a Ref (addTimer takes one), so shared_from_this holds.
void RunLoop::schedule(Timer& timer) {
    if (timer.wallDate_) {
        // Planned from the wall clock as it reads now; a jump plans it again.
        const double untilDate = *timer.wallDate_ - clock_.now();
        timer.fireTime_ = timer.anchor_ = clock_.monotonic() + (untilDate > 0.0 ? untilDate : 0.0);
        ++wallTimers_;
    }
    timer.sequence_ = nextSequence_++;
    timer.scheduled_ = true;
    ++scheduledCount_;
    const Ref<Timer> owner = std::static_pointer_cast<Timer>(timer.shared_from_this());
    for (RunLoopMode mode : kAllModes) {
        if (timer.modes_.contains(mode)) {
            auto& heap = queues_[modeIndex(mode)].heap;
            heap.push_back(Entry{timer.fireTime_, timer.sequence_, owner});
            std::push_heap(heap.begin(), heap.end(), [](const auto& a, const auto& b) { return firesLaterThan(a, b); });
        }
    }
}

void RunLoop::unschedule(Timer& timer) {
    if (!timer.scheduled_) {
        return;
    }
    timer.scheduled_ = false;
    --scheduledCount_;
    if (timer.wallDate_) {
        --wallTimers_;
    }
    for (RunLoopMode mode : kAllModes) {
        if (!timer.modes_.contains(mode)) {
            continue;
        }
        FireQueue& queue = queues_[modeIndex(mode)];
        ++queue.stale;
        if (queue.stale > 64 && queue.stale * 2 > queue.heap.size()) {
            std::erase_if(queue.heap, [](const Entry& entry) { return entry.isStale(); });
            std::make_heap(queue.heap.begin(), queue.heap.end(), [](const auto& a, const auto& b) { return firesLaterThan(a, b); });
            queue.stale = 0;
        }
    }
}

void RunLoop::dropStaleTop(FireQueue& queue) const {
    while (!queue.heap.empty() && queue.heap.front().isStale()) {
        std::pop_heap(queue.heap.begin(), queue.heap.end(), [](const auto& a, const auto& b) { return firesLaterThan(a, b); });
        queue.heap.pop_back();
        --queue.stale;
    }
}

std::optional<double> RunLoop::nextFireTime() const {
    const Ref<Timer>* timer = firstTimerOfCurrentMode();
    if (timer == nullptr) {
        return std::nullopt;
    }
    return (*timer)->fireTime_;
}

std::optional<double> RunLoop::nextWakeTime() const {
    const Ref<Timer>* first = firstTimerOfCurrentMode();
    if (first == nullptr) {
        return std::nullopt;
    }
    double wake = (*first)->fireTime_ + (*first)->tolerance_;
    for (const Entry& entry : queues_[modeIndex(currentMode())].heap) {
        if (!entry.isStale() && entry.fireTime < wake) {
            wake = std::min(wake, entry.fireTime + entry.timer->tolerance_);
        }
    }
    return wake;
}

double RunLoop::secondsUntil(std::optional<double> time) const {
    return time ? std::max(0.0, *time - clock_.monotonic()) : -1.0;
}

// --- The wall clock ---------------------------------------------------------------

std::optional<Date> RunLoop::earliestWallDate() const {
    std::optional<Date> earliest;
    if (wallTimers_ == 0) {
        return earliest;
    }
    for (const FireQueue& queue : queues_) {
        for (const Entry& entry : queue.heap) {
            const std::optional<Date>& date = entry.timer->wallDate_;
            if (!entry.isStale() && date && (!earliest || *date < *earliest)) {
                earliest = date;
            }
        }
    }
    return earliest;
}

uint64_t RunLoop::observeWallClock(Task task) {
    const uint64_t id = nextWallClockObserver_++;
    wallClockObservers_.emplace(id, std::make_shared<Task>(std::move(task)));
    return id;
}

void RunLoop::unobserveWallClock(uint64_t id) { wallClockObservers_.erase(id); }

void RunLoop::wallClockChanged() {
    if (wallTimers_ > 0) {
        std::vector<Ref<Timer>> dated;
        for (const FireQueue& queue : queues_) {
            for (const Entry& entry : queue.heap) {
                if (!entry.isStale() && entry.timer->wallDate_ &&
                    std::find(dated.begin(), dated.end(), entry.timer) == dated.end()) {
                    dated.push_back(entry.timer);
                }
            }
        }
        for (const Ref<Timer>& timer : dated) {
            unschedule(*timer);
            schedule(*timer);
        }
    }
    const auto observers = wallClockObservers_;
    for (const auto& [id, task] : observers) {
        if (wallClockObservers_.contains(id) && *task) {
            (*task)();
        }
    }
}

void RunLoop::armWallClockWatch() {
    if (wallClockFd_ < 0) {
        return;
    }
    const std::optional<Date> earliest = earliestWallDate();
    if (earliest == wallClockArmed_) {
        return;
    }
    itimerspec when{};
    if (earliest) {
        if (wallClockWatch_ == 0) {
            wallClockWatch_ = watch(wallClockFd_, POLLIN, [this](short) { wallClockWatchReady(); });
        }
        // A zero value would disarm it: a date at or before 1970 is due anyway.
        const double seconds = std::max(earliest->seconds, 1.0);
        const double whole = std::floor(seconds);
        when.it_value.tv_sec = seconds >= 9.0e15 ? static_cast<time_t>(9.0e15) : static_cast<time_t>(whole);
        when.it_value.tv_nsec = static_cast<long>((seconds - whole) * 1e9);
    }
    // Cancelled when someone sets the clock: the read then fails with ECANCELED.
    if (timerfd_settime(wallClockFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0) {
        wallClockArmed_ = earliest;
    } else if (log_ != nullptr) {
        log_->writeOnce("runloop.wallclock", "The run loop cannot follow changes of the wall clock; dated timers keep their plan");
    }
}

// The date came (also on waking, when it passed during the sleep) or the
// clock was set: either way the dated timers are planned again.
void RunLoop::wallClockWatchReady() {
    uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t got = read(wallClockFd_, &expirations, sizeof expirations);
    wallClockArmed_.reset();
    wallClockChanged();
}

const Ref<Timer>* RunLoop::firstTimerOfCurrentMode() const {
    FireQueue& queue = queues_[modeIndex(currentMode())];
    dropStaleTop(queue);
    return queue.heap.empty() ? nullptr : &queue.heap.front().timer;
}

void RunLoop::fireScheduled(Ref<Timer> keep) {
    Timer& timer = *keep;
    // Off the schedule while its action runs, so that a nested run (a modal
    // run inside the action) does not fire it again.
    unschedule(timer);
    ++workDone_;
    timer.runAction();
    if (!timer.valid_) {
        return;
    }
    if (!timer.repeats_) {
        timer.invalidate();
        return;
    }
    if (timer.scheduled_) {
        return;  // the action set a new fire date itself
    }
    // A dated timer goes on by its interval from the moment it fired.
    timer.wallDate_.reset();
    const double now = clock_.monotonic();
    const auto dateOf = [&timer](uint64_t period) { return timer.anchor_ + timer.interval_ * double(period); };
    uint64_t period = timer.period_ + 1;
    if (dateOf(period) <= now) {
        // Late by one period or more: fire once, then the first period after now.
        period = static_cast<uint64_t>(std::floor((now - timer.anchor_) / timer.interval_)) + 1;
        while (dateOf(period) <= now) {
            ++period;
        }
    }
    timer.period_ = period;
    timer.fireTime_ = dateOf(period);
    schedule(timer);
}

// --- Delayed sends ------------------------------------------------------------

uint64_t RunLoop::performAfterDelay(double seconds, Task task, RunLoopModes modes) {
    if (!task) {
        return 0;
    }
    const uint64_t id = nextPerformId_++;
    auto timer = makeTimer(seconds, false, [this, id, task = std::move(task)](Timer&) {
        performs_.erase(id);
        task();
    });
    performs_.emplace(id, timer);
    addTimer(timer, modes);
    return id;
}

bool RunLoop::cancelPerform(uint64_t id) {
    auto found = performs_.find(id);
    if (found == performs_.end()) {
        return false;
    }
    const Ref<Timer> timer = found->second;
    performs_.erase(found);
    timer->invalidate();
    return true;
}

// --- Posting ----------------------------------------------------------------------

void RunLoop::post(Task task) { post(std::move(task), RunLoopModes::Common); }

void RunLoop::post(Task task, RunLoopModes modes) {
    if (!task) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.push_back(Posted{std::move(task), modes});
    }
    if (!isRunningWork()) {
        wake();
    }
}

bool RunLoop::isRunningWork() const { return drainingLoop == this; }

void RunLoop::wake() {
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        // A full counter already means "wake up"; nothing else can go wrong here.
        [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
    }
}

bool RunLoop::runPosted(const std::function<bool()>& interrupted) {
    {
        // Most passes find nothing: answered before any batch is made.
        std::lock_guard<std::mutex> lock(postedMutex_);
        if (posted_.empty()) {
            return false;
        }
    }
    std::deque<Posted> batch;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        batch.swap(posted_);
    }
    bool ran = false;
    std::deque<Posted> waiting;
    while (!batch.empty()) {
        Posted item = std::move(batch.front());
        batch.pop_front();
        if (!item.modes.contains(currentMode()) || (interrupted && interrupted())) {
            waiting.push_back(std::move(item));
            continue;
        }
        ran = true;
        ++workDone_;
        runGuarded(item.task, [this](std::string_view what) { reportFailure(what); });
    }
    if (!waiting.empty()) {
        // Back in front of what was posted meanwhile, in their order.
        std::lock_guard<std::mutex> lock(postedMutex_);
        while (!waiting.empty()) {
            posted_.push_front(std::move(waiting.back()));
            waiting.pop_back();
        }
    }
    return ran;
}

// --- Descriptors ----------------------------------------------------------------

uint64_t RunLoop::watch(int fd, short events, WatchHandler handler) {
    const uint64_t id = nextWatchId_++;
    watches_.emplace(id, Watch{fd, events, std::make_shared<WatchHandler>(std::move(handler))});
    if (waiter_) {
        waiter_->watch(id, fd, events, [this, id](short revents) { runWatch(id, revents); });
    }
    return id;
}

void RunLoop::changeWatch(uint64_t id, short events) {
    auto found = watches_.find(id);
    if (found == watches_.end()) {
        return;
    }
    // Telling the waiter wakes its context: only a change is told.
    if (std::exchange(found->second.events, events) == events) {
        return;
    }
    if (waiter_) {
        waiter_->changeWatch(id, events);
    }
}

void RunLoop::unwatch(uint64_t id) {
    if (watches_.erase(id) == 0) {
        return;
    }
    if (waiter_) {
        waiter_->unwatch(id);
    }
}

void RunLoop::setWaiter(std::unique_ptr<RunLoopWaiter> waiter) {
    waiter_ = std::move(waiter);  // the old waiter's watches end with it
    if (waiter_) {
        for (const auto& [id, entry] : watches_) {
            waiter_->watch(id, entry.fd, entry.events, [this, id = id](short revents) { runWatch(id, revents); });
        }
    }
}

void RunLoop::runWatch(uint64_t id, short revents) {
    auto found = watches_.find(id);
    if (found == watches_.end() || found->second.running) {
        return;  // unwatched by an earlier handler of the same pass, or re-entered from a nested run
    }
    const std::shared_ptr<WatchHandler> handler = found->second.handler;
    found->second.running = true;
    ++workDone_;
    runGuarded([&] { (*handler)(revents); }, [this](std::string_view what) { reportFailure(what); });
    found = watches_.find(id);
    if (found != watches_.end()) {
        found->second.running = false;
    }
}

bool RunLoop::pollWatches(int wakeFd, int timeoutMs) {
    std::vector<pollfd> entries;
    std::vector<uint64_t> ids;
    if (wakeFd >= 0) {
        entries.push_back(pollfd{wakeFd, POLLIN, 0});
    }
    const size_t first = entries.size();
    for (const auto& [id, entry] : watches_) {
        if (!entry.running) {
            entries.push_back(pollfd{entry.fd, entry.events, 0});
            ids.push_back(id);
        }
    }
    if (entries.empty() && timeoutMs == 0) {
        return false;
    }
    if (poll(entries.data(), entries.size(), timeoutMs) <= 0) {
        return false;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        if (entries[first + i].revents != 0) {
            runWatch(ids[i], entries[first + i].revents);
        }
    }
    return first > 0 && entries.front().revents != 0;
}

// --- Modes ------------------------------------------------------------------------

uint64_t RunLoop::pushMode(RunLoopMode mode) {
    const uint64_t id = nextModeId_++;
    modes_.push_back(ModeEntry{id, mode});
    return id;
}

void RunLoop::popMode(uint64_t id) {
    if (id == 0) {
        return;
    }
    std::erase_if(modes_, [id](const ModeEntry& entry) { return entry.id == id; });
}

// --- Running ------------------------------------------------------------------------

void RunLoop::drain(const std::function<bool()>& interrupted, bool lookAtWatches) {
    for (;;) {
        if (virtualClock_ != nullptr && virtualClock_->wallClockChanges() != wallChangesSeen_) {
            wallChangesSeen_ = virtualClock_->wallClockChanges();
            wallClockChanged();
        }
        if (lookAtWatches && !waiter_ && !watches_.empty()) {
            pollWatches(-1, 0);
        }
        // Marked again each round: a task may have waited in a nested run.
        const DrainingMark mark(this);
        bool ran = runPosted(interrupted);
        for (;;) {
            if (interrupted && interrupted()) {
                return;
            }
            const Ref<Timer>* timer = firstTimerOfCurrentMode();
            if (timer == nullptr || (*timer)->fireTime_ > clock_.monotonic()) {
                break;
            }
            fireScheduled(*timer);
            ran = true;
        }
        if (!ran) {
            return;
        }
    }
}

void RunLoop::runUntilIdle() { drain({}, true); }

void RunLoop::advanceBy(double seconds) {
    if (virtualClock_ != nullptr) {
        advanceVirtual(seconds);
    } else {
        runRealFor(seconds);
    }
}

void RunLoop::runFor(double seconds) { advanceBy(seconds); }

void RunLoop::advanceVirtual(double seconds) {
    const double amount = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    const double target = clock_.monotonic() + amount;
    drain({}, true);
    for (;;) {
        const Ref<Timer>* timer = firstTimerOfCurrentMode();
        if (timer == nullptr || (*timer)->fireTime_ > target) {
            break;
        }
        virtualClock_->advanceMonotonicTo((*timer)->fireTime_);
        {
            // What the timer posts runs in the drain right after it.
            const DrainingMark mark(this);
            fireScheduled(*timer);
        }
        drain({}, true);
    }
    virtualClock_->advanceMonotonicTo(target);
    drain({}, true);
}

void RunLoop::run() {
    while (!stopRequested_.load()) {
        drain([this] { return stopRequested_.load(); });
        if (stopRequested_.load()) {
            break;
        }
        waitForWork(secondsUntil(nextWakeTime()));
    }
    stopRequested_.store(false);
}

void RunLoop::requestStop() {
    stopRequested_.store(true);
    wake();
}

void RunLoop::runRealFor(double seconds) {
    const double amount = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    const double deadline = clock_.monotonic() + amount;
    for (;;) {
        drain([this] { return stopRequested_.load(); });
        const double remaining = deadline - clock_.monotonic();
        if (remaining <= 0.0 || stopRequested_.load()) {
            return;
        }
        const auto next = nextWakeTime();
        waitForWork(next ? std::min(remaining, secondsUntil(next)) : remaining);
    }
}

void RunLoop::waitForWork(double maximumSeconds) {
    // Posts made by what runs while waiting (sources, watch handlers) must
    // end the wait.
    const DrainingMark notDraining(nullptr);
    armWallClockWatch();
    int timeoutMs = -1;
    if (maximumSeconds >= 0.0) {
        // Rounded up: waking a little early would only spin.
        const double ms = std::ceil(maximumSeconds * 1000.0);
        timeoutMs = ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
    }
    if (wakeFd_ < 0) {
        // No wake-up descriptor: look again every 10 ms.
        timeoutMs = timeoutMs < 0 || timeoutMs > 10 ? 10 : timeoutMs;
    }
    bool woken = false;
    if (waiter_) {
        // A waiter that failed may have left the descriptor readable: emptied to be sure.
        woken = true;
        runGuarded([&] { woken = waiter_->wait(wakeFd_, timeoutMs); },
                   [this](std::string_view what) { reportFailure(what); });
    } else {
        woken = pollWatches(wakeFd_, timeoutMs);
    }
    if (woken && wakeFd_ >= 0) {
        // Non-blocking: a post that came after the poll is read too, and wakes no one again.
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
    }
}

// --- Modal runs ------------------------------------------------------------------------

int64_t RunLoop::runModal() {
    const ModalDriver driver = modalDriver_;  // a copy: the driver may replace the loop's own
    return runModalWith(driver);
}

int64_t RunLoop::runModal(ModalDriver driver) {
    if (!driver) {
        driver = modalDriver_;
    }
    return runModalWith(driver);
}

int64_t RunLoop::runModalWith(const ModalDriver& driver) {
    const size_t index = modalRuns_.size();
    modalRuns_.push_back(ModalRun{});
    const uint64_t modalMode = pushMode(RunLoopMode::ModalPanel);

    const auto ended = [this, index] { return modalEnded(index) || stopRequested_.load(); };
    int idleRounds = 0;
    while (!ended()) {
        drain(ended);
        if (ended()) {
            break;
        }
        if (driver) {
            const double before = clock_.monotonic();
            const uint64_t workBefore = workDone_;
            runGuarded([&] { driver(*this); }, [this](std::string_view what) { reportFailure(what); });
            const bool idle = clock_.monotonic() == before && workDone_ == workBefore;
            idleRounds = idle ? idleRounds + 1 : 0;
            if (idleRounds >= kModalIdleRounds) {
                break;
            }
        } else if (virtualClock_ != nullptr) {
            break;  // nobody to answer and no time passes: nothing left to wait for
        } else {
            waitForWork(secondsUntil(nextFireTime()));
        }
    }

    const int64_t response = modalRuns_[index].ended ? modalRuns_[index].response : kModalResponseAbort;
    modalRuns_.resize(index);
    // Only its own entry: a menu opened during the run and still open keeps
    // tracking, one open before it and closed meanwhile has left its own.
    popMode(modalMode);
    return response;
}

void RunLoop::stopModal(int64_t response) {
    for (auto run = modalRuns_.rbegin(); run != modalRuns_.rend(); ++run) {
        if (!run->ended) {
            run->ended = true;
            run->response = response;
            return;
        }
    }
}

void RunLoop::abortModal() { stopModal(kModalResponseAbort); }

}  // namespace platform
