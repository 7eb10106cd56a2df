#pragma once

#include <glib.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "platform/foundation/RunLoop.h"

namespace platform::host {

// Makes the run loop sleep in GLib's default main context: the context's
// sources (windows, the toolkit's events, its timeouts) are dispatched on the
// main thread while the loop waits, also inside a modal run or a tracked
// menu, and a post or a due timer of the loop still wakes it at once.
//
// A source dispatched here may run a nested modal run, which waits here again:
// the context is acquired recursively and each wait keeps its own poll list.
//
// The watched descriptors are looked at whoever iterates the context. They are
// kept in one epoll set that the context polls as one descriptor, so that each
// pass of the context (several a second while a window counts) looks at a few
// descriptors, not at every socket and watcher the program holds. Each is armed
// for one report at a time and armed again once its handler returns: a nested
// run inside a handler serves the other watches but never that one again, and
// a registration left behind by a descriptor closed before its unwatch (while a
// duplicate keeps it open) reports once to no one and stays quiet. A
// descriptor epoll refuses (a regular file, one already in the set under another
// watch) gets a source of its own.
class GLibRunLoopWaiter final : public RunLoopWaiter {
public:
    GLibRunLoopWaiter();
    ~GLibRunLoopWaiter() override;

    GLibRunLoopWaiter(const GLibRunLoopWaiter&) = delete;
    GLibRunLoopWaiter& operator=(const GLibRunLoopWaiter&) = delete;

    bool wait(int wakeFd, int timeoutMs) override;
    void watch(uint64_t id, int fd, short events, Ready ready) override;
    void changeWatch(uint64_t id, short events) override;
    void unwatch(uint64_t id) override;

private:
    struct Polled {
        int fd;
        short events;
        std::shared_ptr<Ready> ready;  // held by a running call, so unwatch inside it is safe
        bool running = false;
    };
    bool arm(uint64_t id, const Polled& polled, int operation) const;
    // The epoll set's source: ready while reports wait, dispatching runs their handlers.
    static gboolean epollSourceReady(GSource* source, gint* timeout);
    static gboolean epollSourceChecked(GSource* source);
    static gboolean dispatchPolled(GSource* source, GSourceFunc, gpointer);
    static GSourceFuncs epollFuncs_;

    GMainContext* context_;
    int epollFd_ = -1;
    GSource* epollSource_ = nullptr;
    std::map<uint64_t, Polled> polled_;
    // Reports taken from the set and not yet handled: a nested run inside one
    // handler handles the rest.
    std::deque<std::pair<uint64_t, short>> reported_;
    std::map<uint64_t, GSource*> ownSources_;
};

}  // namespace platform::host
