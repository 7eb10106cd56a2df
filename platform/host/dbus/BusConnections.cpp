/*
 * Owns one system-bus and one session-bus sd-bus connection, drives them from the main run loop,
 * and keeps calls, signal matches and queued work going across a daemon that answers late or drops
 * the connection. The constructor opens both buses, waits a bounded time for them to come up, and
 * then attaches each one to the loop; a watch on the bus descriptor and a timerfd for deadlines
 * both lead to serve(), which processes messages, handles failures, expires timed calls and
 * rearms. A call sits in the pending map while sent, or in waiting while no connection exists, and
 * reopen() sends the waiting calls and adds the matches again. Tasks posted to the loop check
 * alive_, so none of them runs after destruction.
 */
#include "platform/host/dbus/BusConnections.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusCalls.h"

namespace platform::host::dbus {

namespace {

// Starts connecting without waiting for the daemon: its answers are read later.
sd_bus* open(BusKind kind) {
    sd_bus* bus = nullptr;
    const int opened = kind == BusKind::System ? sd_bus_open_system(&bus) : sd_bus_open_user(&bus);
    if (opened < 0) return nullptr;
    // sd-bus takes the time-out in microseconds; rearm() gives timed calls the same kCallTimeout.
    sd_bus_set_method_call_timeout(bus, std::chrono::microseconds(BusConnections::kCallTimeout).count());
    return bus;
}

std::uint64_t monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Microseconds on the monotonic clock, the unit and clock that sd_bus_get_timeout reports, so
    // the two can be compared: 2 s and 500000000 ns gives 2500000.
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

short pollEvents(sd_bus* bus) {
    // A negative result asks for no events, so the watch waits for nothing rather than for an
    // error code read as a mask.
    const int events = sd_bus_get_events(bus);
    return static_cast<short>(events < 0 ? 0 : events);
}

}  // namespace

int newMethodCall(sd_bus* bus, const MethodCall& call, Message& message) {
    sd_bus_message* made = nullptr;
    int result = sd_bus_message_new_method_call(bus, &made, call.destination.c_str(), call.path.c_str(),
                                                call.interface.c_str(), call.member.c_str());
    // The message is kept even when building fails, so whatever was made is freed with it. The
    // arguments callback appends to that message.
    message.reset(made);
    if (result >= 0 && call.arguments) result = call.arguments(made);
    return result;
}

BusConnections::BusConnections(RunLoop& mainLoop, Log& log) : mainLoop_(mainLoop), log_(log) {
    system_.bus = open(BusKind::System);
    system_.name = "system";
    session_.bus = open(BusKind::Session);
    session_.name = "session";
    session_.kind = BusKind::Session;
    connectBoth();
    attach(system_);
    attach(session_);
}

void BusConnections::connectBoth() {
    // Passes run until every bus is ready or closed, or until kConnectWait is over. Each pass
    // drains sd-bus and then polls for the sooner of the overall end and each bus's own timeout.
    const std::uint64_t until =
        monotonicNow() + static_cast<std::uint64_t>(std::chrono::microseconds(kConnectWait).count());
    while (true) {
        std::vector<pollfd> waiting;
        std::uint64_t wake = until;
        for (Connection* connection : {&system_, &session_}) {
            if (!connection->bus) continue;
            int processed = 1;
            while (processed > 0) processed = sd_bus_process(connection->bus, nullptr);
            if (processed < 0) {
                sd_bus_close_unref(connection->bus);
                connection->bus = nullptr;
                continue;
            }
            noteReady(*connection);
            if (connection->ready) continue;
            waiting.push_back({sd_bus_get_fd(connection->bus), pollEvents(connection->bus), 0});
            std::uint64_t own = UINT64_MAX;
            if (sd_bus_get_timeout(connection->bus, &own) >= 0) wake = std::min(wake, own);
        }
        const std::uint64_t now = monotonicNow();
        if (waiting.empty() || now >= until) break;
        const std::uint64_t left = wake > now ? wake - now : 0;
        // Microseconds are rounded up to milliseconds so poll never wakes before the deadline and
        // spins: 1500 µs waits 2 ms, and 0 returns at once.
        poll(waiting.data(), waiting.size(), static_cast<int>((left + 999) / 1000));
    }
    if (!system_.bus) log_.writeOnce("dbus.system", "The system bus cannot be reached, its services are not used");
    if (!session_.bus) log_.writeOnce("dbus.session", "The session bus cannot be reached, the desktop's services are not used");
    for (Connection* connection : {&system_, &session_}) {
        if (!connection->bus || connection->ready) continue;
        // late makes noteReady run the answering tasks once this bus comes up, and makes serve()
        // retry a failure instead of giving the bus up.
        connection->late = true;
        log_.writeOnce(std::string("dbus.late.") + connection->name,
                       std::string("The ") + connection->name +
                           " bus does not answer yet: Korvane starts without it and sends what waits for it once it "
                           "answers");
    }
}

void BusConnections::noteReady(Connection& connection) {
    // A connection becomes ready only once; later calls return here at once.
    if (connection.ready || sd_bus_is_ready(connection.bus) <= 0) return;
    connection.ready = true;
    // After readiness a sent call can no longer be resent, so its copy is dropped; onReply reads
    // unsent to tell a call sent before readiness.
    for (auto& [key, call] : connection.pending) call->unsent.reset();
    // A connection that keeps ending soon after it is made again is made
    // again ever more slowly (connectAfterLoss).
    if (!connection.lost) connection.retryPause = kRetryPause;
    // A connection that comes back after a loss runs the reconnect tasks and returns, so the
    // answering tasks are not run for it as well.
    if (std::exchange(connection.lost, false)) {
        log_.write(std::string("Korvane is connected to the ") + connection.name + " bus again");
        // The tasks are posted rather than run here, because noteReady runs inside serve(); the
        // weak alive_ flag keeps a destroyed object from being touched.
        mainLoop_.post([alive = std::weak_ptr<bool>(alive_), this, kind = connection.kind] {
            if (const auto still = alive.lock(); still && *still) runReconnectTasks(kind);
        });
        return;
    }
    if (!connection.late) return;
    log_.write(std::string("The ") + connection.name + " bus answers now: what waited for it goes out");
    mainLoop_.post([alive = std::weak_ptr<bool>(alive_), this, kind = connection.kind] {
        if (const auto still = alive.lock(); still && *still) runAnsweringTasks(kind);
    });
}

std::shared_ptr<void> BusConnections::whenAnswering(BusKind kind, std::function<void()> task) {
    // Returns null when the bus is not connecting. A task runs at most once, because
    // runAnsweringTasks takes it out of the list.
    if (!connecting(kind)) return nullptr;
    auto token = std::make_shared<std::function<void()>>(std::move(task));
    answeringTasks_.emplace_back(kind, token);
    return token;
}

std::shared_ptr<void> BusConnections::whenConnectedAgain(BusKind kind, std::function<void()> task) {
    auto token = std::make_shared<std::function<void()>>(std::move(task));
    reconnectTasks_.emplace_back(kind, token);
    return token;
}

// reconnectTasks_ holds only weak references: a task lives as long as the caller keeps the
// returned token, and is removed once that token expires.
void BusConnections::runReconnectTasks(BusKind kind) {
    std::erase_if(reconnectTasks_, [](const auto& entry) { return entry.second.expired(); });
    // The live tasks are gathered before any of them runs, so a task that adds or drops tasks does
    // not disturb the walk over reconnectTasks_.
    std::vector<std::shared_ptr<std::function<void()>>> due;
    for (const auto& [on, weak] : reconnectTasks_) {
        if (on != kind) continue;
        if (auto task = weak.lock()) due.push_back(std::move(task));
    }
    for (const auto& task : due) (*task)();
}

void BusConnections::runAnsweringTasks(BusKind kind) {
    std::vector<std::weak_ptr<std::function<void()>>> due;
    for (auto it = answeringTasks_.begin(); it != answeringTasks_.end();) {
        if (it->first == kind) {
            due.push_back(std::move(it->second));
            it = answeringTasks_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& weak : due) {
        if (const auto task = weak.lock()) (*task)();
    }
}

BusConnections::~BusConnections() {
    // Delivery stops first, so no handler or watch runs while the connections close, and the
    // alive_ flag turns every task already posted into a no-op.
    stopDelivering();
    *alive_ = false;
    // What was sent last (a notification's close, an inhibitor given back, a
    // click's answer) still reaches the bus before the connections close.
    runQueued();
    // true flushes only a ready bus before closing it; see close().
    close(system_, true);
    close(session_, true);
}

void BusConnections::stopDelivering() {
    delivering_ = false;
    for (Connection* connection : {&system_, &session_}) {
        detach(*connection);
        if (connection->retry) mainLoop_.cancelPerform(connection->retry);
        connection->retry = 0;
    }
}

void BusConnections::flush() {
    runQueued();
    for (Connection* connection : {&system_, &session_}) {
        // Only ready buses are flushed, since flushing a late one waits for a daemon that may
        // never answer.
        if (connection->bus && connection->ready) sd_bus_flush(connection->bus);
    }
}

void BusConnections::attach(Connection& connection) {
    if (!connection.bus) return;
    // sd-bus deadlines are on the monotonic clock, whatever clock the loop's
    // timers follow.
    connection.deadlineFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    if (connection.deadlineFd >= 0) {
        // The lambda keeps a reference to the Connection, which is a member of this object, so its
        // address stays the same.
        connection.deadlineWatch = mainLoop_.watch(connection.deadlineFd, POLLIN, [this, &connection](short) {
            // The absolute timer is one-shot, so once it fires the cached value is cleared and
            // rearm() sets it again.
            connection.armedAt.reset();
            std::uint64_t expirations = 0;
            if (::read(connection.deadlineFd, &expirations, sizeof expirations) < 0) {
                // Not expired after all: serve() sets the deadline again.
            }
            serve(connection);
        });
    }
    // The watched events come from sd-bus and are changed by rearm() after each pass.
    connection.watch = mainLoop_.watch(sd_bus_get_fd(connection.bus), pollEvents(connection.bus),
                                       [this, &connection](short) { serve(connection); });
    // A first pass right away sends what sd-bus queued when the bus was opened.
    serve(connection);
}

void BusConnections::serve(Connection& connection) {
    // A modal run inside a handler may come back here: the bus is served
    // once the outer pass goes on.
    if (connection.serving || !delivering_) return;
    connection.serving = true;
    while (connection.bus) {
        const int processed = sd_bus_process(connection.bus, nullptr);
        // A late bus that never became ready failed: it is closed and opened again after a growing
        // pause.
        if (processed < 0 && connection.late && !connection.ready) {
            connectAgain(connection);
            break;
        }
        if (processed < 0 && sd_bus_is_open(connection.bus) > 0) {
            // A handler of ours refused a message (sd-bus hands its error on):
            // the connection itself is fine and goes on with the next one.
            log_.writeOnce(std::string("dbus.refused.") + connection.name,
                           std::string("A message on the ") + connection.name +
                               " bus could not be handled: " + std::strerror(-processed));
            continue;
        }
        // A failure on a ready bus that is no longer open means the connection was lost.
        if (processed < 0 && connection.ready) {
            connectAfterLoss(connection);
            break;
        }
        // What is left is a bus neither late nor ready, which fails here; it is closed for good.
        if (processed < 0) {
            log_.writeOnce(std::string("dbus.lost.") + connection.name,
                           std::string("The ") + connection.name + " bus never answered, its services are not used");
            close(connection, false);
        } else if (processed == 0) {
            break;
        }
    }
    connection.serving = false;
    // After the loop, readiness is noted before expire() and rearm(), so calls written by this
    // pass get their deadlines, and overdue calls are answered before the timer is set.
    if (connection.bus) noteReady(connection);
    expire(connection);
    rearm(connection);
}

void BusConnections::served(BusKind kind) { rearm(connection(kind)); }

void BusConnections::rearm(Connection& connection) {
    if (!connection.bus || !delivering_) return;
    const short events = pollEvents(connection.bus);
    mainLoop_.changeWatch(connection.watch, events);
    // Nothing waits to be written once the connection is up and asks for no
    // output: the calls not written before are out now.
    const bool written = sd_bus_is_ready(connection.bus) > 0 && (events & POLLOUT) == 0;
    const std::uint64_t now = monotonicNow();
    std::uint64_t until = UINT64_MAX;
    for (auto& [key, call] : connection.pending) {
        if (!call->timed) continue;
        // A timed call's clock starts only once its message is out, so a call queued behind a
        // connecting bus does not spend its time waiting. A call written at time now gets now +
        // kCallTimeout.
        if (call->deadline == 0 && written) {
            call->deadline = now + static_cast<std::uint64_t>(std::chrono::microseconds(kCallTimeout).count());
        }
        // Calls not sent with AnswerWait::Briefly have no deadline and never expire here.
        if (call->deadline != 0) until = std::min(until, call->deadline);
    }
    if (connection.deadlineFd < 0) return;
    std::uint64_t own = UINT64_MAX;
    if (sd_bus_get_timeout(connection.bus, &own) >= 0) until = std::min(until, own);
    // Zero would disarm the timer: a deadline now or past (messages read
    // while a call waited) is 1 ns.
    const std::uint64_t at = until == UINT64_MAX ? 0 : std::max<std::uint64_t>(until * 1000u, 1u);
    // Each message sent or read comes here: most leave the deadline as it was.
    if (connection.armedAt == at) return;
    itimerspec deadline{};
    // The timer wants nanoseconds on CLOCK_MONOTONIC: at = 2500000000 is set as 2 s and 500000000
    // ns, absolute.
    deadline.it_value.tv_sec = static_cast<time_t>(at / 1000000000u);
    deadline.it_value.tv_nsec = static_cast<long>(at % 1000000000u);
    if (timerfd_settime(connection.deadlineFd, TFD_TIMER_ABSTIME, &deadline, nullptr) == 0) {
        connection.armedAt = at;
    } else {
        // On failure the cache is cleared, so the next rearm() tries again even with the same
        // deadline.
        connection.armedAt.reset();
    }
}

void BusConnections::detach(Connection& connection) {
    if (connection.watch) mainLoop_.unwatch(connection.watch);
    if (connection.deadlineWatch) mainLoop_.unwatch(connection.deadlineWatch);
    if (connection.deadlineFd >= 0) ::close(connection.deadlineFd);
    connection.watch = connection.deadlineWatch = 0;
    connection.deadlineFd = -1;
    connection.armedAt.reset();
}

// Unlike closeToReopen, this drops for good every waiting call, every pending call and every
// subscription of this bus; the handlers of those calls are never called.
void BusConnections::close(Connection& connection, bool flush) {
    detach(connection);
    if (connection.retry) mainLoop_.cancelPerform(connection.retry);
    connection.retry = 0;
    // Calls still waiting are dropped with the connection, unanswered.
    connection.waiting.clear();
    for (auto& [key, call] : connection.pending) sd_bus_slot_unref(call->slot);
    connection.pending.clear();
    for (auto it = subscriptions_.begin(); it != subscriptions_.end();) {
        if ((*it)->kind == connection.kind) {
            sd_bus_slot_unref((*it)->slot);
            it = subscriptions_.erase(it);
        } else {
            ++it;
        }
    }
    if (!connection.bus) return;
    // Flushing waits for a daemon that has not answered yet: a late bus closes as it is.
    if (flush && connection.ready) {
        sd_bus_flush_close_unref(connection.bus);
    } else {
        sd_bus_close_unref(connection.bus);
    }
    connection.bus = nullptr;
}

void BusConnections::post(BusKind kind, Work work) {
    // Work for a bus that is not connected is dropped. Only the first job of an empty queue posts
    // a run to the loop, and later jobs join that run: three posts before the loop turns give one
    // runQueued() that runs all three in order.
    if (!connected(kind)) return;
    queue_.emplace_back(kind, std::move(work));
    if (queue_.size() > 1) return;
    mainLoop_.post([alive = std::weak_ptr<bool>(alive_), this] {
        if (const auto still = alive.lock(); still && *still) runQueued();
    });
}

void BusConnections::runQueued() {
    while (!queue_.empty()) {
        // The job is taken off the queue before it runs, so work that posts more finds the queue
        // in a known state.
        auto [kind, work] = std::move(queue_.front());
        queue_.pop_front();
        run(kind, work);
    }
}

// Runs the work at once on the caller's thread; served() then rearms, since the work may have
// queued writes.
void BusConnections::run(BusKind kind, const Work& work) {
    if (!connected(kind)) return;
    work(connection(kind).bus);
    served(kind);
}

// Serves this bus again and again, sleeping in sd_bus_wait between passes, until done() holds or
// the limit passes. The millisecond limit is turned into microseconds for sd-bus.
bool BusConnections::serveUntil(BusKind kind, std::chrono::milliseconds limit, const std::function<bool()>& done) {
    Connection& on = connection(kind);
    const std::uint64_t end = monotonicNow() + static_cast<std::uint64_t>(std::chrono::microseconds(limit).count());
    for (;;) {
        if (on.bus) serve(on);
        if (done()) return true;
        const std::uint64_t now = monotonicNow();
        if (!on.bus || !delivering_ || now >= end) return false;
        // sd-bus wakes at its own deadlines too; ours are checked by serve().
        if (sd_bus_wait(on.bus, end - now) < 0) return done();
    }
}

void BusConnections::postToMain(RunLoop& loop, std::function<void()> task) { loop.post(std::move(task)); }

void BusConnections::send(BusKind kind, MethodCall call, ReplyHandler handler) {
    Connection& on = connection(kind);
    // A bus with no connection and no retry planned is gone for good: the handler is answered at
    // once, on the caller's thread, with NoServer.
    if (!on.bus && !on.retry) {
        const Reply missing{nullptr, "org.freedesktop.DBus.Error.NoServer"};
        handler(missing);
        return;
    }
    auto waiting = std::make_unique<PendingCall>();
    waiting->connection = &on;
    waiting->timed = call.wait == AnswerWait::Briefly;
    waiting->handler = std::move(handler);
    waiting->unsent = std::move(call);
    if (on.bus) {
        sendPending(on, std::move(waiting));
    } else {
        // Between two tries the call waits, and reopen() sends it.
        on.waiting.push_back(std::move(waiting));
    }
}

void BusConnections::sendPending(Connection& on, std::unique_ptr<PendingCall> waiting) {
    Message message;
    int made = newMethodCall(on.bus, *waiting->unsent, message);
    if (made >= 0) {
        // No sd-bus time-out: expire() answers the calls whose time is up.
        made = sd_bus_call_async(on.bus, &waiting->slot, message.get(), &BusConnections::onReply, waiting.get(),
                                 UINT64_MAX);
    }
    // When building or sending fails, the handler hears at once and the record is dropped.
    if (made < 0) {
        const Reply failed{nullptr, std::strerror(-made)};
        waiting->handler(failed);
        return;
    }
    // The copy is kept while the bus is not ready, so the call can be sent again if this
    // connection fails before it comes up (see onReply and connectAgain).
    if (on.ready) waiting->unsent.reset();
    // The record's address is both the map key and the userdata given to sd-bus; moving the
    // unique_ptr keeps that address.
    PendingCall* key = waiting.get();
    on.pending.emplace(key, std::move(waiting));
    served(on.kind);
}

void BusConnections::connectAgain(Connection& connection) {
    log_.writeOnce(std::string("dbus.again.") + connection.name,
                   std::string("The ") + connection.name +
                       " bus did not answer in the time sd-bus gives it: Korvane connects to it again until it answers");
    // The calls sent on the failed connection go back to waiting, without their slot and deadline;
    // their unsent copies are still held, because this bus was never ready.
    for (auto& [key, call] : connection.pending) {
        sd_bus_slot_unref(call->slot);
        call->slot = nullptr;
        call->deadline = 0;
        connection.waiting.push_back(std::move(call));
    }
    connection.pending.clear();
    // A daemon that ends each connection at once is not asked in a tight loop.
    closeToReopen(connection, connection.retryPause);
    // The pause doubles after each try up to kLongestRetryPause: p, 2p, 4p and so on, then the
    // cap.
    connection.retryPause = std::min(connection.retryPause * 2, std::chrono::seconds(kLongestRetryPause));
}

void BusConnections::closeToReopen(Connection& connection, std::chrono::seconds pause) {
    // Subscriptions are kept but lose their slots; reopen() adds their matches again.
    for (const auto& subscription : subscriptions_) {
        if (subscription->kind != connection.kind) continue;
        sd_bus_slot_unref(subscription->slot);
        subscription->slot = nullptr;
    }
    detach(connection);
    sd_bus_close_unref(connection.bus);
    connection.bus = nullptr;
    connection.retry = mainLoop_.performAfterDelay(
        static_cast<double>(pause.count()),
        [alive = std::weak_ptr<bool>(alive_), this, &connection] {
            if (const auto still = alive.lock(); still && *still) reopen(connection);
        },
        RunLoopModes::Common);
}

void BusConnections::connectAfterLoss(Connection& connection) {
    log_.writeOnce(std::string("dbus.again.lost.") + connection.name,
                   std::string("Korvane's connection to the ") + connection.name +
                       " bus ended: Korvane connects to it again if the bus still runs");
    // sd-bus answers the calls on their way as it closes; any left answer an error.
    std::vector<ReplyHandler> unanswered;
    while (!connection.pending.empty()) unanswered.push_back(finish(*connection.pending.begin()->second));
    connection.ready = false;
    // late and lost make the next connection count as a late one, and make noteReady run the
    // reconnect tasks when it comes up.
    connection.late = true;
    connection.lost = true;
    // At once, unless the last connection also ended within the longest pause.
    const std::uint64_t now = monotonicNow();
    const auto longest = static_cast<std::uint64_t>(std::chrono::microseconds(kLongestRetryPause).count());
    // A loss within kLongestRetryPause of the previous one waits retryPause and doubles it; a loss
    // after a longer quiet spell reconnects at once (pause 0) and resets the pause.
    const bool again = connection.lostAt != 0 && now - connection.lostAt < longest;
    connection.lostAt = now;
    std::chrono::seconds pause{0};
    if (again) {
        pause = connection.retryPause;
        connection.retryPause = std::min(connection.retryPause * 2, std::chrono::seconds(kLongestRetryPause));
    } else {
        connection.retryPause = kRetryPause;
    }
    closeToReopen(connection, pause);
    for (const ReplyHandler& handler : unanswered) {
        const Reply ended{nullptr, "org.freedesktop.DBus.Error.Disconnected"};
        handler(ended);
    }
}

void BusConnections::giveUp(Connection& connection) {
    log_.writeOnce(std::string("dbus.lost.") + connection.name,
                   std::string("The ") + connection.name + " bus went away, its services are no longer used");
    // lost is cleared before closing, so noteReady can never treat this bus as one coming back.
    connection.lost = false;
    close(connection, false);
}

void BusConnections::reopen(Connection& connection) {
    connection.bus = open(connection.kind);
    // A daemon that cannot be reached after it had answered has gone: the
    // session or the system is ending.
    if (!connection.bus && connection.lost) {
        connection.retry = 0;
        giveUp(connection);
        return;
    }
    // A bus that has never answered and cannot be opened is tried again with the growing pause.
    if (!connection.bus) {
        connectAgain(connection);
        return;
    }
    connection.retry = 0;
    // attach() serves at once, and that pass may close the new connection again.
    attach(connection);
    // The new connection may have ended already: what waits stays for the next.
    if (!connection.bus) return;
    for (const auto& subscription : subscriptions_) {
        if (subscription->kind == connection.kind) match(connection, *subscription);
    }
    // The waiting calls are taken out before they are sent, so a call that a handler sends
    // meanwhile goes straight out instead of joining this batch.
    auto calls = std::move(connection.waiting);
    connection.waiting.clear();
    for (auto& call : calls) sendPending(connection, std::move(call));
    served(connection.kind);
}

// Erasing the record from pending destroys it, so the handler is moved out first and the record
// must not be used afterwards.
BusConnections::ReplyHandler BusConnections::finish(PendingCall& call) {
    ReplyHandler handler = std::move(call.handler);
    sd_bus_slot_unref(call.slot);
    call.connection->pending.erase(&call);
    return handler;
}

void BusConnections::expire(Connection& connection) {
    const std::uint64_t now = monotonicNow();
    std::vector<ReplyHandler> late;
    for (auto it = connection.pending.begin(); it != connection.pending.end();) {
        // The iterator moves on before finish() erases the entry it pointed at.
        PendingCall& call = *(it++)->second;
        if (call.deadline != 0 && call.deadline <= now) late.push_back(finish(call));
    }
    // The handlers run after the walk, so one that sends or finishes calls cannot break the
    // iteration.
    for (const ReplyHandler& handler : late) {
        const Reply timedOut{nullptr, "org.freedesktop.DBus.Error.NoReply"};
        handler(timedOut);
    }
}

int BusConnections::onReply(sd_bus_message* message, void* userdata, sd_bus_error*) {
    auto* call = static_cast<PendingCall*>(userdata);
    // The connection ended before its daemon answered (sd-bus answers every
    // call then): the call waits for the connection made again.
    const Connection& on = *call->connection;
    // sd-bus answers every call on a late connection that closes before it was ready; returning
    // keeps such a call pending, so connectAgain() moves it to waiting.
    if (call->unsent && on.late && !on.ready && sd_bus_is_open(on.bus) <= 0) return 0;
    Reply reply;
    if (const sd_bus_error* error = sd_bus_message_get_error(message)) {
        reply.error = error->name ? error->name : "org.freedesktop.DBus.Error.Failed";
    } else {
        // The reference is taken so the message outlives this callback.
        reply.message.reset(sd_bus_message_ref(message));
    }
    // The call leaves pending before its handler runs, so the handler may send again.
    const ReplyHandler handler = finish(*call);
    handler(reply);
    return 0;
}

bool BusConnections::subscribe(BusKind kind, std::string sender, std::string path, std::string interface,
                               std::string member, SignalHandler handler) {
    return subscribe(kind, std::move(sender), std::move(path), std::move(interface), std::move(member), {},
                     std::move(handler));
}

bool BusConnections::subscribe(BusKind kind, std::string sender, std::string path, std::string interface,
                               std::string member, std::string arg0, SignalHandler handler) {
    Connection& on = connection(kind);
    // A bus gone for good refuses the subscription.
    if (!on.bus && !on.retry) return false;
    auto subscription = std::unique_ptr<Subscription>(new Subscription{kind, std::move(sender), std::move(path),
                                                                       std::move(interface), std::move(member),
                                                                       std::move(arg0), std::move(handler)});
    // Between two tries of a late bus the match waits for the next connection.
    const int added = on.bus ? match(on, *subscription) : 0;
    if (on.bus) served(subscription->kind);
    // A failed match drops the subscription; a match added without waiting on a late bus counts as
    // added.
    if (added < 0) return false;
    subscriptions_.push_back(std::move(subscription));
    return true;
}

bool BusConnections::watchNameOwner(BusKind kind, std::string name, SignalHandler handler) {
    // The first argument of NameOwnerChanged is the name, so arg0 narrows the signals to that one
    // name.
    return subscribe(kind, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                     "NameOwnerChanged", std::move(name), std::move(handler));
}

int BusConnections::match(Connection& on, Subscription& subscription) {
    // An empty field becomes null, which sd-bus takes as matching anything.
    const auto text = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    const Subscription& s = subscription;
    if (!s.arg0.empty()) {
        // sd-bus offers no argument in its signal matches: the rule is written out.
        std::string rule = "type='signal'";
        const std::pair<const char*, const std::string*> fields[] = {
            {"sender", &s.sender}, {"path", &s.path}, {"interface", &s.interface}, {"member", &s.member},
            {"arg0", &s.arg0}};
        for (const auto& [key, value] : fields) {
            // A quote would break the rule's quoting, so such a value is refused with -EINVAL.
            if (value->find('\'') != std::string::npos) return -EINVAL;
            // For watchNameOwner with the name org.bluez this gives
            // "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.bluez'".
            if (!value->empty()) rule += std::string(",") + key + "='" + *value + "'";
        }
        // On a ready bus the match is added while waiting; otherwise it is sent without waiting,
        // and matchInstalled takes the answer.
        return on.ready ? sd_bus_add_match(on.bus, &subscription.slot, rule.c_str(), &BusConnections::onSignal,
                                           &subscription)
                        : sd_bus_add_match_async(on.bus, &subscription.slot, rule.c_str(), &BusConnections::onSignal,
                                                 &matchInstalled, &subscription);
    }
    return on.ready ? sd_bus_match_signal(on.bus, &subscription.slot, text(s.sender), text(s.path), text(s.interface),
                                          text(s.member), &BusConnections::onSignal, &subscription)
                    : sd_bus_match_signal_async(on.bus, &subscription.slot, text(s.sender), text(s.path),
                                                text(s.interface), text(s.member), &BusConnections::onSignal,
                                                &matchInstalled, &subscription);
}

int BusConnections::onSignal(sd_bus_message* message, void* userdata, sd_bus_error*) {
    // Returning 0 lets sd-bus go on handing the message to other matches.
    static_cast<Subscription*>(userdata)->handler(message);
    return 0;
}

}  // namespace platform::host::dbus
