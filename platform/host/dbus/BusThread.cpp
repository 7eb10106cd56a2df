/*
 * Runs both sd-bus connections on one worker thread of their own. The constructor opens them and
 * starts loop(), which in each pass runs the posted work, lets each connection process what it has
 * buffered, and then polls the connections' descriptors together with an eventfd that post()
 * writes to wake it. send() queues an asynchronous method call whose handler belongs to the
 * pending call's slot, and subscribe() adds a signal match through call() and waits for it. The
 * destructor stops and joins the thread, runs the last queued work on its own thread, and only
 * then flushes and closes the connections.
 */
#include "platform/host/dbus/BusThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace platform::host::dbus {

namespace {

// Any open failure gives null, so connected() reports a missing bus as false. The timeout is
// passed in microseconds, as sd-bus takes it: 500 ms becomes 500000.
sd_bus* open(BusKind kind) {
    sd_bus* bus = nullptr;
    const int opened = kind == BusKind::System ? sd_bus_open_system(&bus) : sd_bus_open_user(&bus);
    if (opened < 0) return nullptr;
    sd_bus_set_method_call_timeout(bus, std::chrono::microseconds(BusThread::kCallTimeout).count());
    return bus;
}

// A failed sd_bus_get_events gives an empty mask instead of a negative one, so the value always
// fits the short that poll expects.
short pollEvents(sd_bus* bus) {
    const int events = sd_bus_get_events(bus);
    return static_cast<short>(events < 0 ? 0 : events);
}

}  // namespace

BusThread::BusThread(RunLoop& mainLoop, Log& log) : mainLoop_(mainLoop), log_(log) {
    system_ = open(BusKind::System);
    session_ = open(BusKind::Session);
    if (!system_) log_.writeOnce("dbus.system", "The system bus cannot be reached, its services are not used");
    if (!session_) log_.writeOnce("dbus.session", "The session bus cannot be reached, the desktop's services are not used");
    // The eventfd is nonblocking, so a write on a full counter or a read of an empty one returns
    // at once. If eventfd fails, wakeFd_ stays -1: every write is skipped, and poll ignores that
    // entry.
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The thread starts last, because loop() reads both connections and wakeFd_ from its first
    // pass.
    thread_ = std::thread([this] { loop(); });
}

BusThread::~BusThread() {
    // stopping_ is set before the wake-up, so the loop sees it as soon as its poll returns.
    stopping_ = true;
    const std::uint64_t one = 1;
    if (wakeFd_ >= 0 && ::write(wakeFd_, &one, sizeof one) < 0) {
        // The counter is full: the thread is awake already.
    }
    // After the join no other thread touches the connections, so the work and the unrefs below run
    // here.
    thread_.join();
    // What was sent last (a notification's close, an inhibitor given back)
    // still reaches the bus before the connections close.
    runQueued();
    for (auto& subscription : subscriptions_) sd_bus_slot_unref(subscription->slot);
    subscriptions_.clear();
    // exchange leaves null behind, so connected() answers false from here on; the flush sends what
    // is still buffered before the close.
    sd_bus_flush_close_unref(system_.exchange(nullptr));
    sd_bus_flush_close_unref(session_.exchange(nullptr));
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

// Several posts before the thread wakes just add to the eventfd counter. One read clears them all,
// and one runQueued() runs them. Work for a missing bus is skipped there.
void BusThread::post(BusKind kind, Work work) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(kind, std::move(work));
    }
    const std::uint64_t one = 1;
    if (wakeFd_ >= 0 && ::write(wakeFd_, &one, sizeof one) < 0) {
        // The counter is full: the thread will wake anyway.
    }
}

void BusThread::postToMain(RunLoop& loop, std::function<void()> task) { loop.post(std::move(task)); }

void BusThread::send(BusKind kind, MethodCall call, ReplyHandler handler) {
    // A missing bus answers at once on the caller's thread, with a NoServer error, and nothing is
    // queued.
    if (!connected(kind)) {
        const Reply missing{nullptr, "org.freedesktop.DBus.Error.NoServer"};
        handler(missing);
        return;
    }
    post(kind, [call = std::move(call), handler = std::move(handler)](sd_bus* bus) mutable {
        sd_bus_message* message = nullptr;
        int made = sd_bus_message_new_method_call(bus, &message, call.destination.c_str(), call.path.c_str(),
                                                  call.interface.c_str(), call.member.c_str());
        // owned drops this function's reference to the new message on every return path, the
        // failure returns included.
        const Message owned(message);
        if (made >= 0 && call.arguments) made = call.arguments(message);
        sd_bus_slot* slot = nullptr;
        // The handler goes to the heap so that its address can be the slot's userdata. On failure
        // it is answered here and freed straight away.
        auto* waiting = new ReplyHandler(std::move(handler));
        if (made >= 0) {
            made = sd_bus_call_async(bus, &slot, message, &BusThread::onReply, waiting,
                                     std::chrono::microseconds(kCallTimeout).count());
        }
        if (made < 0) {
            // made is a negative errno, so its negation picks the text: -EINVAL gives
            // strerror(EINVAL).
            const Reply failed{nullptr, std::strerror(-made)};
            (*waiting)(failed);
            delete waiting;
            return;
        }
        // The bus owns the pending call from now on; the handler goes with it,
        // also when the connection closes before an answer comes.
        sd_bus_slot_set_destroy_callback(slot, [](void* userdata) { delete static_cast<ReplyHandler*>(userdata); });
        // A floating slot belongs to the bus. Dropping our reference next does not cancel the
        // call, and the destroy callback frees the handler once the call is done.
        sd_bus_slot_set_floating(slot, 1);
        sd_bus_slot_unref(slot);
    });
}

// Called by sd_bus_process on the bus thread. An error reply, a time-out included, keeps only the
// error's name. A success takes its own reference, so the Reply can outlive this callback.
int BusThread::onReply(sd_bus_message* message, void* userdata, sd_bus_error*) {
    Reply reply;
    if (const sd_bus_error* error = sd_bus_message_get_error(message)) {
        reply.error = error->name ? error->name : "org.freedesktop.DBus.Error.Failed";
    } else {
        reply.message.reset(sd_bus_message_ref(message));
    }
    (*static_cast<ReplyHandler*>(userdata))(reply);
    return 0;
}

bool BusThread::subscribe(BusKind kind, std::string sender, std::string path, std::string interface,
                          std::string member, SignalHandler handler) {
    // Goes through call(), so the caller blocks until the match is added or kWaitLimit passes. A
    // missing bus or no answer in time gives false.
    auto added = call<bool>(kind, [this, sender = std::move(sender), path = std::move(path),
                                   interface = std::move(interface), member = std::move(member),
                                   handler = std::move(handler)](sd_bus* bus) mutable -> std::optional<bool> {
        auto subscription = std::make_unique<Subscription>();
        subscription->handler = std::move(handler);
        // Empty strings become null, which sd_bus_match_signal takes as "any".
        const auto text = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
        // The Subscription's address is the callback's userdata. It sits behind a unique_ptr, so
        // the vector's growth never moves it.
        if (sd_bus_match_signal(bus, &subscription->slot, text(sender), text(path), text(interface), text(member),
                                &BusThread::onSignal, subscription.get()) < 0) {
            return false;
        }
        subscriptions_.push_back(std::move(subscription));
        return true;
    });
    return added.value_or(false);
}

int BusThread::onSignal(sd_bus_message* message, void* userdata, sd_bus_error*) {
    static_cast<Subscription*>(userdata)->handler(message);
    return 0;
}

// The whole queue is swapped out under the lock, so tasks run without the mutex. A task that posts
// more work does not deadlock, and its new work waits for the next pass.
void BusThread::runQueued() {
    std::deque<std::pair<BusKind, Work>> work;
    {
        std::lock_guard lock(mutex_);
        work.swap(queue_);
    }
    for (auto& [kind, task] : work) {
        if (sd_bus* connection = bus(kind)) task(connection);
    }
}

// Only the subscriptions whose slot belongs to this connection are removed, before it closes; the
// other bus's stay. The bus's name in the log key makes each bus's loss logged once.
void BusThread::dropConnection(std::atomic<sd_bus*>& bus, const char* which) {
    for (auto it = subscriptions_.begin(); it != subscriptions_.end();) {
        if (sd_bus_slot_get_bus((*it)->slot) == bus.load()) {
            sd_bus_slot_unref((*it)->slot);
            it = subscriptions_.erase(it);
        } else {
            ++it;
        }
    }
    sd_bus_close_unref(bus.exchange(nullptr));
    log_.writeOnce(std::string("dbus.lost.") + which, std::string("The ") + which + " bus went away, its services are no longer used");
}

void BusThread::loop() {
    while (!stopping_) {
        runQueued();
        // Each bus first handles whatever it has read or queued already.
        for (auto* bus : {&system_, &session_}) {
            // sd_bus_process returns a positive value while it did something, so it is called
            // until it returns 0. A negative result drops the connection, which leaves load() null
            // and ends this loop.
            while (bus->load()) {
                const int processed = sd_bus_process(bus->load(), nullptr);
                if (processed < 0) {
                    dropConnection(*bus, bus == &system_ ? "system" : "session");
                } else if (processed == 0) {
                    break;
                }
            }
        }
        // fds[0] is the wake-up, fds[1] the system bus and fds[2] the session bus. A missing bus
        // keeps fd -1, which poll skips.
        pollfd fds[3] = {{wakeFd_, POLLIN, 0}, {-1, 0, 0}, {-1, 0, 0}};
        int timeout = -1;
        int slot = 1;
        for (auto* bus : {system_.load(), session_.load()}) {
            if (bus) {
                fds[slot] = {sd_bus_get_fd(bus), pollEvents(bus), 0};
                std::uint64_t until = 0;
                // sd_bus_get_timeout gives an absolute CLOCK_MONOTONIC time in microseconds, and
                // UINT64_MAX means there is none.
                if (sd_bus_get_timeout(bus, &until) >= 0 && until != UINT64_MAX) {
                    timespec now{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    const std::uint64_t nowUs = static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
                                                static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
                    // Rounds up, so 1500 µs left waits 2 ms and poll never wakes just before the
                    // deadline. The nearer deadline of the two buses wins, and with none, -1 waits
                    // until a descriptor is ready.
                    const int ms = until <= nowUs ? 0 : static_cast<int>((until - nowUs + 999) / 1000);
                    timeout = timeout < 0 ? ms : std::min(timeout, ms);
                }
            }
            ++slot;
        }
        // Only an interrupted poll repeats the loop; any other poll failure ends the thread's
        // loop.
        if (poll(fds, 3, timeout) < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            std::uint64_t count = 0;
            // Reading resets the eventfd counter to zero, so the next poll blocks again.
            if (::read(wakeFd_, &count, sizeof count) < 0) {
                // Nothing to read: another wake-up took it.
            }
        }
    }
}

}  // namespace platform::host::dbus
