#pragma once

#include <glib.h>

#include <cstdint>
#include <map>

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
// A watched descriptor is a source of the default context, so it is looked at
// whoever iterates the context; GLib does not dispatch a source again while its
// own dispatch runs.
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
    GMainContext* context_;
    std::map<uint64_t, GSource*> watches_;
};

}  // namespace platform::host
