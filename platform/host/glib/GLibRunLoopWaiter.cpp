#include "platform/host/glib/GLibRunLoopWaiter.h"

#include <poll.h>

#include <algorithm>
#include <vector>

namespace platform::host {

GLibRunLoopWaiter::GLibRunLoopWaiter() : context_(g_main_context_ref(g_main_context_default())) {}

GLibRunLoopWaiter::~GLibRunLoopWaiter() { g_main_context_unref(context_); }

void GLibRunLoopWaiter::wait(int wakeFd, int timeoutMs) {
    if (!g_main_context_acquire(context_)) {
        // Another thread owns the context: its sources are not ours to run.
        pollfd entry{wakeFd, POLLIN, 0};
        poll(&entry, wakeFd >= 0 ? 1 : 0, timeoutMs);
        return;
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

    if (g_main_context_check(context_, maxPriority, fds.data(), static_cast<gint>(contextFds))) {
        g_main_context_dispatch(context_);
    }
    g_main_context_release(context_);
}

}  // namespace platform::host
