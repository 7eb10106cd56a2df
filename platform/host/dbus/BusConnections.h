#pragma once

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Log;
class RunLoop;
}  // namespace platform

namespace platform::host::dbus {

enum class BusKind { System, Session };

// sd_bus_message references that unref themselves.
struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

// A method call's reply, or the name of the error it answered (a time-out,
// a missing service and a missing bus are errors too).
struct Reply {
    Message message;
    std::string error;
    explicit operator bool() const { return message != nullptr; }
};

// How long a sent call waits for its answer once its connection has written
// it: Briefly is BusConnections::kCallTimeout; UntilAnswered has no time-out
// of its own (a lock that is wanted is waited for however slow the service
// is): the service's answer ends it, or the bus's error when the service
// leaves without answering, or the connection closing.
enum class AnswerWait { Briefly, UntilAnswered };

// A method call to send; arguments appends its arguments, when it has any.
struct MethodCall {
    std::string destination;
    std::string path;
    std::string interface;
    std::string member;
    std::function<int(sd_bus_message*)> arguments;
    AnswerWait wait = AnswerWait::Briefly;
};
// Makes the call's message with its arguments; a negative errno when it
// cannot be made.
int newMethodCall(sd_bus* bus, const MethodCall& call, Message& message);

// The two message buses, served by the main loop: each connection's
// descriptor is watched on the main thread in every mode, and its next
// deadline (a call's time-out) is a timer descriptor watched the same way, so
// replies, signals and time-outs are all handled on the main thread. The
// addresses come from DBUS_SYSTEM_BUS_ADDRESS and DBUS_SESSION_BUS_ADDRESS when
// they are set.
//
// Connecting waits at most kConnectWait for both daemons together. A bus
// whose daemon has not answered by then is late: it is said once, nothing
// waits for it (run and post skip it, as a missing bus), and the main loop
// goes on connecting; calls sent and signals followed meanwhile go out once
// it answers. sd-bus gives a daemon that never answers 90 s, then ends the
// connection: a late bus is not given up then but connected to again, at
// once and then after a pause that doubles from kRetryPause up to
// kLongestRetryPause while connecting fails, and the calls and signals that
// waited for it go out on the new connection once it answers.
//
// A connection that ends while its daemon runs on (the daemon refused a
// message of ours, or dropped us for another reason) is connected to again at
// once (after a pause doubling from kRetryPause when it ended within
// kLongestRetryPause of the last time), keeping its signal matches and the
// calls made meanwhile;
// the calls that were on their way answer an error. Once the new connection
// answers, what was exported on the old one is exported again
// (whenConnectedAgain). Only a daemon that can no longer be reached counts as
// the bus gone.
//
// A method call on a bus times out after kCallTimeout unless it waits until
// answered.
class BusConnections {
public:
    static constexpr std::chrono::milliseconds kCallTimeout{500};
    static constexpr std::chrono::milliseconds kConnectWait{1000};
    static constexpr std::chrono::seconds kRetryPause{1};
    static constexpr std::chrono::seconds kLongestRetryPause{30};

    using Work = std::function<void(sd_bus*)>;
    // Runs on the main thread, while the bus is being served, for each
    // matching signal.
    using SignalHandler = std::function<void(sd_bus_message*)>;

    // Connects both buses (each missing one is said once in the log) and
    // watches them on the main loop.
    BusConnections(RunLoop& mainLoop, Log& log);
    ~BusConnections();
    BusConnections(const BusConnections&) = delete;
    BusConnections& operator=(const BusConnections&) = delete;

    // Whether the bus answers: calls made now are answered.
    bool connected(BusKind kind) const { return connection(kind).bus != nullptr && connection(kind).ready; }
    // Whether the bus is late: its daemon has not answered yet, but may.
    bool connecting(BusKind kind) const {
        return (connection(kind).bus != nullptr || connection(kind).retry != 0) && !connection(kind).ready;
    }
    RunLoop& mainLoop() const { return mainLoop_; }
    Log& log() const { return log_; }

    // Runs the work with the connection on a later pass of the main loop, in
    // the order posted (work for a missing bus is dropped). Work still queued
    // when the connections close runs before they close.
    void post(BusKind kind, Work work);

    // Runs the work with the connection now; nothing when the bus is
    // missing or late. A method call made by the work waits for its answer at most
    // kCallTimeout.
    void run(BusKind kind, const Work& work);
    // The same, answering the work's answer; nullopt when the bus is missing.
    template <typename R>
    std::optional<R> call(BusKind kind, const std::function<std::optional<R>(sd_bus*)>& work) {
        std::optional<R> answer;
        run(kind, [&](sd_bus* connection) { answer = work(connection); });
        return answer;
    }

    // Serves the bus on its own, outside the main loop, until done() holds
    // or the time is up: at the shut-down, once the main loop has stopped,
    // the answers still owed come to the handlers that take them as soon as
    // they are read (sendAnsweredInOrder). Answers whether done() held.
    bool serveUntil(BusKind kind, std::chrono::milliseconds limit, const std::function<bool()>& done);

    // Once the main loop has run for the last time: from now on nothing read
    // is handled (no answer, signal or call reaches a handler, serveUntil
    // serves nothing) and the main loop no longer watches the buses, so the
    // objects that take messages can go in any order. What is sent still goes
    // out, and is flushed when the connections close.
    void stopDelivering();
    // For a program that ends without closing its connections: what is sent
    // (and what waits to be) reaches the bus now.
    void flush();

    // Sends the call and returns at once: nothing waits for the answer. read
    // takes what it needs from the reply; answered gets that on a later pass
    // of the main loop, in every mode. A missing bus answers an error, a
    // late one sends the call once it answers, and every call but one that
    // waits until answered answers within kCallTimeout of being written.
    template <typename R>
    void send(BusKind kind, MethodCall call, std::function<R(const Reply&)> read, std::function<void(R)> answered) {
        send(kind, std::move(call), [&loop = mainLoop_, read = std::move(read),
                                     answered = std::move(answered)](const Reply& reply) {
            postToMain(loop, [answered, value = read(reply)] { answered(value); });
        });
    }
    // The same when the answer does not matter.
    void send(BusKind kind, MethodCall call) {
        send(kind, std::move(call), [](const Reply&) {});
    }
    // Sends the call; answered takes the reply as soon as it is read, before
    // the messages that came after it (a portal request's handle before the
    // signal that answers the request). A missing bus answers an error at once.
    void sendAnsweredInOrder(BusKind kind, MethodCall call, std::function<void(const Reply&)> answered) {
        send(kind, std::move(call), ReplyHandler(std::move(answered)));
    }

    // Calls the handler for every signal of that interface and member
    // (sender and path may be empty for any). Answers once the match is in
    // place on the bus, false when it could not be added; on a late bus the
    // match goes in once the bus answers.
    bool subscribe(BusKind kind, std::string sender, std::string path, std::string interface, std::string member,
                   SignalHandler handler);
    // The same for the signals whose first argument is arg0 (one name's
    // NameOwnerChanged): the bus sends no other, so the clients that come and
    // go all day on a desktop's buses do not wake us.
    bool subscribe(BusKind kind, std::string sender, std::string path, std::string interface, std::string member,
                   std::string arg0, SignalHandler handler);
    // Calls the handler for each NameOwnerChanged of that one name: the bus
    // sends nothing when other clients come and go, so they cost no wake-up.
    bool watchNameOwner(BusKind kind, std::string name, SignalHandler handler);

    // Runs the task on a later pass of the main loop once a late bus answers,
    // after what waited for it has gone out: what was probed at the start and
    // found missing can be probed then. Nothing runs for a bus that answers
    // already or is missing. The task runs while the returned token lives.
    std::shared_ptr<void> whenAnswering(BusKind kind, std::function<void()> task);
    // Runs the task on a later pass of the main loop each time the bus
    // answers on a connection made again after the last one ended while its
    // daemon ran on: objects and names held on the old connection are gone
    // with it. The task runs while the returned token lives.
    std::shared_ptr<void> whenConnectedAgain(BusKind kind, std::function<void()> task);

private:
    using ReplyHandler = std::function<void(const Reply&)>;
    struct Subscription {
        BusKind kind;
        std::string sender, path, interface, member, arg0;
        SignalHandler handler;
        sd_bus_slot* slot = nullptr;
    };
    struct Connection;
    // A method call sent and not answered yet. Its time-out is kept here, not
    // by sd-bus: sd-bus would time out a call whose answer already waits on
    // the descriptor while the main thread was busy, or a call that could not
    // leave yet. Its time runs from when the connection has written it, and
    // the answers that came are read before the calls still unanswered time out.
    struct PendingCall {
        Connection* connection = nullptr;
        sd_bus_slot* slot = nullptr;
        std::uint64_t deadline = 0;  // CLOCK_MONOTONIC, microseconds; 0 while not written
        bool timed = true;           // false: waits until answered
        ReplyHandler handler;
        // Kept while the bus has not answered: a connection made again sends it again.
        std::optional<MethodCall> unsent;
    };
    // One bus, its watched descriptor, its deadline's timer descriptor and
    // its calls waiting for an answer.
    struct Connection {
        sd_bus* bus = nullptr;
        const char* name = "";
        std::uint64_t watch = 0;
        int deadlineFd = -1;
        std::uint64_t deadlineWatch = 0;
        // What the deadline's timer is armed at (ns on the monotonic clock, 0:
        // disarmed), so that an unchanged deadline is not set again; unknown
        // once it expired.
        std::optional<std::uint64_t> armedAt;
        bool serving = false;
        bool ready = false;  // the daemon has answered (our Hello)
        bool late = false;   // it had not when the start stopped waiting
        bool lost = false;   // connected to again after it ended while its daemon ran
        std::uint64_t lostAt = 0;  // when it last ended so (CLOCK_MONOTONIC, microseconds)
        BusKind kind = BusKind::System;
        std::map<PendingCall*, std::unique_ptr<PendingCall>> pending;
        // While a late bus is connected to again: the pause before the next
        // try, and the calls that wait for the new connection.
        std::chrono::seconds retryPause = kRetryPause;
        std::uint64_t retry = 0;
        std::vector<std::unique_ptr<PendingCall>> waiting;
    };

    void send(BusKind kind, MethodCall call, ReplyHandler onReply);
    static void postToMain(RunLoop& loop, std::function<void()> task);
    static int onReply(sd_bus_message* message, void* userdata, sd_bus_error* error);
    static int onSignal(sd_bus_message* message, void* userdata, sd_bus_error* error);

    Connection& connection(BusKind kind) { return kind == BusKind::System ? system_ : session_; }
    const Connection& connection(BusKind kind) const { return kind == BusKind::System ? system_ : session_; }
    // Waits, at most kConnectWait in all, for both daemons to answer; says
    // each bus that is missing or late.
    void connectBoth();
    // Whether the connection's daemon has answered; said once when it comes late.
    void noteReady(Connection& connection);
    void attach(Connection& connection);
    // Handles whatever the bus has read, queued or timed out, then watches
    // for what it waits for next.
    void serve(Connection& connection);
    // After the bus was used outside serve(): it may have read messages or
    // queued output meanwhile, which the next pass handles.
    void served(BusKind kind);
    void rearm(Connection& connection);
    // Answers the calls whose time is up with a time-out error.
    void expire(Connection& connection);
    // Takes the call out of its connection's waiting calls.
    static ReplyHandler finish(PendingCall& call);
    void runQueued();
    void close(Connection& connection, bool flush);
    // A late bus whose connection sd-bus ended before the daemon answered:
    // the calls and matches are kept and the bus is connected to again.
    void connectAgain(Connection& connection);
    void reopen(Connection& connection);
    // Closes the connection, keeping its signal matches for the next one,
    // which is made after the pause.
    void closeToReopen(Connection& connection, std::chrono::seconds pause);
    // A connection that was up and ended: connected to again while its daemon
    // can be reached.
    void connectAfterLoss(Connection& connection);
    // Closes a connection for good, saying that its bus went away.
    void giveUp(Connection& connection);
    // Keeps the subscription, its match on the bus (or on a late bus's next connection).
    // Adds the match on the bus: at once on a bus that answers, else once it does.
    int match(Connection& connection, Subscription& subscription);
    // Sends the call on the connection; a call that cannot be sent is answered its error.
    void sendPending(Connection& connection, std::unique_ptr<PendingCall> call);
    // Stops watching the connection's descriptors.
    void detach(Connection& connection);
    void runAnsweringTasks(BusKind kind);
    void runReconnectTasks(BusKind kind);

    RunLoop& mainLoop_;
    Log& log_;
    Connection system_;
    Connection session_;
    std::deque<std::pair<BusKind, Work>> queue_;
    std::vector<std::unique_ptr<Subscription>> subscriptions_;
    std::vector<std::pair<BusKind, std::weak_ptr<std::function<void()>>>> answeringTasks_;
    std::vector<std::pair<BusKind, std::weak_ptr<std::function<void()>>>> reconnectTasks_;
    bool delivering_ = true;
    // Tells tasks posted for the queue whether this object is still there.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::host::dbus
