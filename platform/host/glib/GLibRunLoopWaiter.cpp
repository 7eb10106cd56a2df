#include "platform/host/glib/GLibRunLoopWaiter.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

namespace platform::host {

namespace {

// A source with one descriptor: GLib polls it and dispatches when it is ready.
struct WatchSource {
    GSource source;
    gpointer tag;
    RunLoopWaiter::Ready* ready;
};

// The epoll set's source, knowing its waiter.
struct EpollSource {
    GSource source;
    GLibRunLoopWaiter* waiter;
};

// Error and hang-up are reported whatever was asked for, as poll(2) does.
GIOCondition conditionOf(short events) { return static_cast<GIOCondition>(events | G_IO_ERR | G_IO_HUP); }

gboolean dispatchWatch(GSource* source, GSourceFunc, gpointer) {
    auto* watch = reinterpret_cast<WatchSource*>(source);
    // GIOCondition's bits are poll(2)'s.
    (*watch->ready)(static_cast<short>(g_source_query_unix_fd(source, watch->tag)));
    return G_SOURCE_CONTINUE;
}

void finalizeWatch(GSource* source) { delete reinterpret_cast<WatchSource*>(source)->ready; }

GSourceFuncs watchFuncs = {nullptr, nullptr, dispatchWatch, finalizeWatch, nullptr, nullptr};

// epoll's event bits for poll(2)'s are the same numbers.
constexpr uint32_t kEventBits = POLLIN | POLLPRI | POLLOUT | POLLERR | POLLHUP | POLLRDHUP;

}  // namespace

gboolean GLibRunLoopWaiter::epollSourceReady(GSource* source, gint* timeout) {
    *timeout = -1;
    return epollSourceChecked(source);
}

gboolean GLibRunLoopWaiter::epollSourceChecked(GSource* source) {
    return !reinterpret_cast<EpollSource*>(source)->waiter->reported_.empty();
}

gboolean GLibRunLoopWaiter::dispatchPolled(GSource* source, GSourceFunc, gpointer) {
    GLibRunLoopWaiter& waiter = *reinterpret_cast<EpollSource*>(source)->waiter;
    if (waiter.reported_.empty()) {
        std::array<epoll_event, 16> events{};
        const int count = epoll_wait(waiter.epollFd_, events.data(), static_cast<int>(events.size()), 0);
        for (int index = 0; index < count; ++index) {
            const uint64_t id = events[index].data.u64;
            waiter.reported_.emplace_back(id, static_cast<short>(events[index].events & kEventBits));
        }
    }
    while (!waiter.reported_.empty()) {
        const auto [id, revents] = waiter.reported_.front();
        waiter.reported_.pop_front();
        auto found = waiter.polled_.find(id);
        if (found == waiter.polled_.end()) {
            continue;  // unwatched since: its registration, if any is left, was disarmed by this report
        }
        const std::shared_ptr<Ready> ready = found->second.ready;
        found->second.running = true;
        (*ready)(revents);
        found = waiter.polled_.find(id);
        if (found != waiter.polled_.end()) {
            found->second.running = false;
            waiter.arm(id, found->second, EPOLL_CTL_MOD);
        }
    }
    return G_SOURCE_CONTINUE;
}

GSourceFuncs GLibRunLoopWaiter::epollFuncs_ = {epollSourceReady, epollSourceChecked, dispatchPolled, nullptr, nullptr,
                                               nullptr};

GLibRunLoopWaiter::GLibRunLoopWaiter()
    : context_(g_main_context_ref(g_main_context_default())), epollFd_(epoll_create1(EPOLL_CLOEXEC)) {
    if (epollFd_ < 0) {
        return;  // every watch gets a source of its own
    }
    epollSource_ = g_source_new(&epollFuncs_, sizeof(EpollSource));
    reinterpret_cast<EpollSource*>(epollSource_)->waiter = this;
    // A handler may run a nested run, which must dispatch the other watches' reports.
    g_source_set_can_recurse(epollSource_, TRUE);
    g_source_add_unix_fd(epollSource_, epollFd_, G_IO_IN);
    g_source_attach(epollSource_, context_);
}

GLibRunLoopWaiter::~GLibRunLoopWaiter() {
    for (const auto& [id, source] : ownSources_) {
        g_source_destroy(source);
        g_source_unref(source);
    }
    if (epollSource_ != nullptr) {
        g_source_destroy(epollSource_);
        g_source_unref(epollSource_);
    }
    if (epollFd_ >= 0) {
        close(epollFd_);
    }
    g_main_context_unref(context_);
}

bool GLibRunLoopWaiter::arm(uint64_t id, const Polled& polled, int operation) const {
    epoll_event event{};
    event.events = static_cast<uint32_t>(static_cast<unsigned short>(polled.events)) | EPOLLONESHOT;
    event.data.u64 = id;
    return epoll_ctl(epollFd_, operation, polled.fd, &event) == 0;
}

void GLibRunLoopWaiter::watch(uint64_t id, int fd, short events, Ready ready) {
    if (epollFd_ >= 0) {
        Polled polled{fd, events, std::make_shared<Ready>(std::move(ready))};
        // Refused: a regular file or a folder (always ready), or a descriptor already in the set.
        if (arm(id, polled, EPOLL_CTL_ADD)) {
            polled_.emplace(id, std::move(polled));
            return;
        }
        ready = std::move(*polled.ready);
    }
    GSource* source = g_source_new(&watchFuncs, sizeof(WatchSource));
    auto* watch = reinterpret_cast<WatchSource*>(source);
    watch->ready = new Ready(std::move(ready));
    watch->tag = g_source_add_unix_fd(source, fd, conditionOf(events));
    g_source_attach(source, context_);
    ownSources_[id] = source;
}

void GLibRunLoopWaiter::changeWatch(uint64_t id, short events) {
    if (const auto polled = polled_.find(id); polled != polled_.end()) {
        polled->second.events = events;
        if (!polled->second.running) {
            arm(id, polled->second, EPOLL_CTL_MOD);  // a running one is armed when its handler returns
        }
        return;
    }
    const auto found = ownSources_.find(id);
    if (found != ownSources_.end()) {
        g_source_modify_unix_fd(found->second, reinterpret_cast<WatchSource*>(found->second)->tag, conditionOf(events));
    }
}

// Inside the source's own dispatch GLib holds a reference until it returns.
void GLibRunLoopWaiter::unwatch(uint64_t id) {
    if (const auto polled = polled_.find(id); polled != polled_.end()) {
        const int fd = polled->second.fd;
        polled_.erase(polled);
        // The number may already be another descriptor's, closed and reused: one this
        // waiter watches under another id keeps its registration.
        const bool numberWatched =
            std::any_of(polled_.begin(), polled_.end(), [fd](const auto& entry) { return entry.second.fd == fd; });
        if (!numberWatched) {
            epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
        }
        return;
    }
    const auto found = ownSources_.find(id);
    if (found != ownSources_.end()) {
        g_source_destroy(found->second);
        g_source_unref(found->second);
        ownSources_.erase(found);
    }
}

bool GLibRunLoopWaiter::wait(int wakeFd, int timeoutMs) {
    if (!g_main_context_acquire(context_)) {
        // Another thread owns the context: its sources are not ours to run.
        pollfd entry{wakeFd, POLLIN, 0};
        return poll(&entry, wakeFd >= 0 ? 1 : 0, timeoutMs) > 0 && entry.revents != 0;
    }
    gint maxPriority = 0;
    const bool ready = g_main_context_prepare(context_, &maxPriority);

    std::vector<GPollFD> fds(8);
    gint contextTimeout = -1;
    for (;;) {
        const gint needed =
            g_main_context_query(context_, maxPriority, &contextTimeout, fds.data(), static_cast<gint>(fds.size()));
        if (needed <= static_cast<gint>(fds.size())) {
            fds.resize(static_cast<size_t>(needed));
            break;
        }
        fds.resize(static_cast<size_t>(needed));
    }
    const size_t contextFds = fds.size();
    if (wakeFd >= 0) {
        fds.push_back(GPollFD{wakeFd, G_IO_IN, 0});
    }

    int timeout = timeoutMs;
    if (contextTimeout >= 0) {
        timeout = timeout < 0 ? contextTimeout : std::min(timeout, contextTimeout);
    }
    if (ready) {
        timeout = 0;
    }
    g_poll(fds.data(), static_cast<guint>(fds.size()), timeout);
    const bool woken = wakeFd >= 0 && fds.back().revents != 0;

    if (g_main_context_check(context_, maxPriority, fds.data(), static_cast<gint>(contextFds))) {
        g_main_context_dispatch(context_);
    }
    g_main_context_release(context_);
    return woken;
}

}  // namespace platform::host
