#include "platform/host/glib/GLibRunLoopWaiter.h"

#include <poll.h>

#include <algorithm>
#include <vector>

namespace platform::host {

namespace {

// A source with one descriptor: GLib polls it and dispatches when it is ready.
struct WatchSource {
    GSource source;
    gpointer tag;
    RunLoopWaiter::Ready* ready;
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

}  // namespace

GLibRunLoopWaiter::GLibRunLoopWaiter() : context_(g_main_context_ref(g_main_context_default())) {}

GLibRunLoopWaiter::~GLibRunLoopWaiter() {
    for (const auto& [id, source] : watches_) {
        g_source_destroy(source);
        g_source_unref(source);
    }
    g_main_context_unref(context_);
}

void GLibRunLoopWaiter::watch(uint64_t id, int fd, short events, Ready ready) {
    GSource* source = g_source_new(&watchFuncs, sizeof(WatchSource));
    auto* watch = reinterpret_cast<WatchSource*>(source);
    watch->ready = new Ready(std::move(ready));
    watch->tag = g_source_add_unix_fd(source, fd, conditionOf(events));
    g_source_attach(source, context_);
    watches_[id] = source;
}

void GLibRunLoopWaiter::changeWatch(uint64_t id, short events) {
    const auto found = watches_.find(id);
    if (found != watches_.end()) {
        g_source_modify_unix_fd(found->second, reinterpret_cast<WatchSource*>(found->second)->tag, conditionOf(events));
    }
}

// Inside the source's own dispatch GLib holds a reference until it returns.
void GLibRunLoopWaiter::unwatch(uint64_t id) {
    const auto found = watches_.find(id);
    if (found != watches_.end()) {
        g_source_destroy(found->second);
        g_source_unref(found->second);
        watches_.erase(found);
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
