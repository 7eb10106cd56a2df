#pragma once

#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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

// A method call to send; arguments appends its arguments, when it has any.
struct MethodCall {
    std::string destination;
    std::string path;
    std::string interface;
    std::string member;
    std::function<int(sd_bus_message*)> arguments;
};

// The two message buses, owned by a thread of their own. sd-bus connections
// are not thread-safe, so everything that touches one runs on that thread:
// work is queued to it, and whatever a signal or a reply brings is handed to
// the main thread with RunLoop::post(). The addresses come from
// DBUS_SYSTEM_BUS_ADDRESS and DBUS_SESSION_BUS_ADDRESS when they are set.
//
// Every method call on a bus times out after kCallTimeout, and the main
// thread waits at most kWaitLimit for an answer, so a bus that hangs costs
// the caller a fraction of a second and never blocks it for good.
class BusThread {
public:
    static constexpr std::chrono::milliseconds kCallTimeout{500};
    static constexpr std::chrono::milliseconds kWaitLimit{1500};

    using Work = std::function<void(sd_bus*)>;
    // Runs on the bus thread for each matching signal; copies what it needs
    // and posts to the main loop.
    using SignalHandler = std::function<void(sd_bus_message*)>;

    // Connects both buses (each missing one is said once in the log) and
    // starts the thread.
    BusThread(RunLoop& mainLoop, Log& log);
    ~BusThread();
    BusThread(const BusThread&) = delete;
    BusThread& operator=(const BusThread&) = delete;

    bool connected(BusKind kind) const { return bus(kind) != nullptr; }
    RunLoop& mainLoop() const { return mainLoop_; }
    Log& log() const { return log_; }

    // Runs the work on the bus thread, with the connection (never without
    // one: work for a missing bus is dropped).
    void post(BusKind kind, Work work);

    // Runs the work on the bus thread and waits for its answer; nullopt when
    // the bus is missing or no answer came in time. An answer that comes after
    // the caller stopped waiting is given to discard on the bus thread (to
    // let go of what it holds).
    template <typename R>
    std::optional<R> call(BusKind kind, std::function<std::optional<R>(sd_bus*)> work,
                          std::function<void(R&)> discard = {}) {
        if (!connected(kind)) return std::nullopt;
        struct Handoff {
            std::mutex mutex;
            std::condition_variable done;
            bool answered = false;
            bool abandoned = false;
            std::optional<R> answer;
        };
        auto handoff = std::make_shared<Handoff>();
        post(kind, [work = std::move(work), discard = std::move(discard), handoff](sd_bus* bus) {
            auto answer = work(bus);
            std::lock_guard lock(handoff->mutex);
            if (handoff->abandoned) {
                if (answer && discard) discard(*answer);
                return;
            }
            handoff->answer = std::move(answer);
            handoff->answered = true;
            handoff->done.notify_one();
        });
        std::unique_lock lock(handoff->mutex);
        if (!handoff->done.wait_for(lock, kWaitLimit, [&] { return handoff->answered; })) {
            handoff->abandoned = true;
            return std::nullopt;
        }
        return std::move(handoff->answer);
    }

    // Sends the call and returns at once: nothing waits for the answer. read
    // takes what it needs from the reply where the bus is served; answered
    // gets that on the main thread, in every mode. A missing bus answers an
    // error at once, and every call answers within kCallTimeout.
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

    // Calls the handler for every signal of that interface and member
    // (sender and path may be empty for any). Answers once the match is in
    // place on the bus, false when it could not be added.
    bool subscribe(BusKind kind, std::string sender, std::string path, std::string interface, std::string member,
                   SignalHandler handler);

private:
    using ReplyHandler = std::function<void(const Reply&)>;
    void send(BusKind kind, MethodCall call, ReplyHandler onReply);
    static void postToMain(RunLoop& loop, std::function<void()> task);
    static int onReply(sd_bus_message* message, void* userdata, sd_bus_error* error);

    struct Subscription {
        SignalHandler handler;
        sd_bus_slot* slot = nullptr;
    };

    sd_bus* bus(BusKind kind) const { return kind == BusKind::System ? system_.load() : session_.load(); }
    void loop();
    void runQueued();
    void dropConnection(std::atomic<sd_bus*>& bus, const char* which);
    static int onSignal(sd_bus_message* message, void* userdata, sd_bus_error* error);

    RunLoop& mainLoop_;
    Log& log_;
    // Written only by the bus thread (and the constructor); read anywhere.
    std::atomic<sd_bus*> system_{nullptr};
    std::atomic<sd_bus*> session_{nullptr};
    int wakeFd_ = -1;
    std::mutex mutex_;
    std::deque<std::pair<BusKind, Work>> queue_;
    std::vector<std::unique_ptr<Subscription>> subscriptions_;  // bus thread only
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace platform::host::dbus
