/*
 * Drives extra trigger-engine passes from a run loop. A repeating sampler timer, a one-shot timer
 * at the next schedule change, and a one-shot next-second timer cover the cases; every followed
 * change and the wall-clock observer ask for the next-second timer through passAtNextSecond. Each
 * timer is set on a grid of whole engine seconds counted from phase_, so passes line up with the
 * engine's own second. A pass fires the engine timer, and plan is called after a pass with what it
 * needs. The destructor removes every observation and invalidates every timer. PassScope counts
 * running passes so a change a pass causes itself asks for no further pass.
 */
#include "triggers/engine/TriggerWakeups.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/system/BluetoothDevices.h"

namespace {
constexpr double kEngineSecond = 1.0;
// A reading a hair past one of the engine's seconds still counts as that second.
constexpr double kSameSecond = 1e-6;
}  // namespace

// phase_ is the monotonic moment of construction, and every later fire time is a whole number of
// engine seconds after it.
TriggerWakeups::TriggerWakeups(platform::RunLoop& loop, platform::Ref<platform::Timer> engine)
    : loop_(loop), engine_(std::move(engine)), phase_(loop.clock().monotonic()) {
    wallClockObservation_ = loop_.observeWallClock([this] { passAtNextSecond(); });
}

// Each registration below holds a callback that captures this, so all of them are removed before
// the object goes.
TriggerWakeups::~TriggerWakeups() {
    loop_.unobserveWallClock(wallClockObservation_);
    for (const auto& unfollow : unfollow_) {
        unfollow();
    }
    // The list is held weakly; if it is already gone there is no task to remove.
    if (const auto list = list_.lock()) {
        list->removeTask(listTask_);
    }
    for (const auto& timer : {sampler_, scheduleChange_, nextSecondPass_}) {
        if (timer) timer->invalidate();
    }
}

TriggerWakeups::PassScope::PassScope(const std::shared_ptr<TriggerWakeups>& wakeups) : wakeups_(wakeups) {
    // A null pointer makes the scope do nothing. The weak pointer lets the destructor lower the
    // count only if the object still exists when the scope ends.
    if (wakeups) ++wakeups->passesRunning_;
}

TriggerWakeups::PassScope::~PassScope() {
    if (const auto wakeups = wakeups_.lock()) --wakeups->passesRunning_;
}

bool TriggerWakeups::running() const { return engine_ && engine_->isValid(); }

double TriggerWakeups::nextSecond() const {
    const double since = loop_.clock().monotonic() - phase_;
    // Worked example: with phase_ 100.0 and now 102.4, since is 2.4, the floor of 2.4 plus the
    // tolerance is 2, and the result is 100 + 3 = 103.0. A reading within the tolerance of 102.0
    // is treated as 102.0, so the result is still 103.0.
    return phase_ + (std::floor(since / kEngineSecond + kSameSecond) + 1.0) * kEngineSecond;
}

void TriggerWakeups::pass() {
    if (!running()) {
        // Triggers went off without a word to us: nothing wakes for them any more.
        for (const auto& timer : {sampler_, scheduleChange_, nextSecondPass_}) {
            if (timer) timer->invalidate();
        }
        return;
    }
    const platform::Ref<platform::Timer> engine = engine_;
    engine->fire();
}

void TriggerWakeups::plan(const Needs& needs) {
    if (!running()) {
        return;
    }
    volumes_ = needs.volumes;
    // This pass reads what a pending one would have read.
    if (nextSecondPass_) {
        nextSecondPass_->invalidate();
        nextSecondPass_.reset();
    }
    // A sampler that is already valid is kept, so each plan call does not reset its phase. A new
    // sampler repeats every engine second, starting at the next grid second.
    if (needs.sampled && !(sampler_ && sampler_->isValid())) {
        sampler_ = loop_.scheduleTimer(
            kEngineSecond, true, [this](platform::Timer&) { pass(); }, {}, platform::RunLoopModes::Common);
        sampler_->setFireTime(nextSecond());
    } else if (!needs.sampled && sampler_) {
        sampler_->invalidate();
        sampler_.reset();
    }

    const bool planned = scheduleChange_ && scheduleChange_->isValid();
    if (!needs.nextScheduleChange) {
        if (planned) scheduleChange_->invalidate();
        scheduleChange_.reset();
    } else if (!planned || scheduleChange_->fireDate() != needs.nextScheduleChange) {
        if (planned) scheduleChange_->invalidate();
        // The criterion holds strictly after its moment: the pass comes on the
        // engine's first second after it.
        scheduleChange_ = loop_.scheduleTimer(
            0.0, false, [this](platform::Timer&) { passAtNextSecond(); }, {}, platform::RunLoopModes::Common);
        scheduleChange_->setFireDate(*needs.nextScheduleChange);
    }
}

void TriggerWakeups::passAtNextSecond() {
    // No timer is added while a pass runs, while the sampler already gives a pass every second, or
    // while a next-second pass is already pending.
    if (!running() || passesRunning_ > 0 || (sampler_ && sampler_->isValid()) ||
        (nextSecondPass_ && nextSecondPass_->isValid())) {
        return;
    }
    nextSecondPass_ = loop_.scheduleTimer(
        kEngineSecond, false,
        [this](platform::Timer&) {
            // The finished timer is cleared first so it does not block requests made during or
            // after this pass.
            nextSecondPass_.reset();
            pass();
        },
        {}, platform::RunLoopModes::Common);
    nextSecondPass_->setFireTime(nextSecond());
}

void TriggerWakeups::follow(platform::Observable<bool>& property) {
    const uint64_t id = property.observe([this](const bool&, const bool&) { passAtNextSecond(); });
    // The property is captured by reference, so it must outlive this object for the unobserve call
    // in the destructor.
    unfollow_.emplace_back([&property, id] { property.unobserve(id); });
}

void TriggerWakeups::follow(const std::shared_ptr<platform::ObservableList<platform::Value>>& list) {
    // Following the same list again does nothing. Following a new list first removes the task from
    // the old one.
    if (!list || list_.lock() == list) {
        return;
    }
    if (const auto previous = list_.lock()) {
        previous->removeTask(listTask_);
    }
    list_ = list;
    listTask_ = list->addTask([this](const platform::ObservableList<platform::Value>&) {
        passAtNextSecond();
        return true;
    });
}

void TriggerWakeups::follow(platform::NotificationCenter& center, std::string_view name) {
    const uint64_t id =
        center.addObserver(std::string(name), nullptr, [this](const platform::Notification&) { passAtNextSecond(); });
    unfollow_.emplace_back([&center, id] { center.removeObserver(id); });
}

void TriggerWakeups::follow(platform::system::BluetoothDevices& devices) {
    // setChangeListener takes the single listener slot; the destructor clears it by setting an
    // empty listener.
    devices.setChangeListener([this] { passAtNextSecond(); });
    unfollow_.emplace_back([&devices] { devices.setChangeListener({}); });
}
