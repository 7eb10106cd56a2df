#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/BackgroundWork.h"

namespace platform::sim {

// A serial queue whose tasks wait until a test drains them; they then run on
// the draining thread, in order. Tasks added while it drains run in the same drain.
class SimSerialQueue : public SerialQueue {
public:
    void async(Task task) override;
    // Runs the queued tasks now (a drain from inside a task does nothing).
    void waitUntilIdle() override { runPending(); }

    // Runs every task queued, also those queued meanwhile; answers how many ran.
    std::size_t runPending();
    std::size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
    bool draining_ = false;
};

// A watch of a real folder that looks for changes only when asked: poll()
// compares the folder's entries with what it saw last and reports a change as
// an event; a test may also inject any event.
class SimFolderWatch : public FolderWatch {
public:
    SimFolderWatch(int descriptor, FolderEventMask mask, Ref<SerialQueue> queue);

    // Write (and Extend when entries were added) when the entries changed,
    // Delete once when the folder was deleted.
    void poll();
    // Reports the events as if the folder had changed.
    void inject(FolderEventMask events) { deliver(events); }

private:
    std::set<std::string> entries_;
    bool deleted_ = false;
};

// The simulated background work: nothing runs until runPending().
class SimBackgroundWork : public BackgroundWork {
public:
    Ref<SerialQueue> makeSerialQueue() override;
    Ref<FolderWatch> makeFolderWatch(int descriptor, FolderEventMask mask, Ref<SerialQueue> queue) override;

    // Polls every watch and runs every queue's tasks (queues in the order they
    // were made), over again until nothing is left; answers how many tasks ran.
    std::size_t runPending();

    // Everything made, in order (kept for the life of the platform).
    const std::vector<Ref<SimSerialQueue>>& queues() const { return queues_; }
    const std::vector<Ref<SimFolderWatch>>& watches() const { return watches_; }

private:
    std::vector<Ref<SimSerialQueue>> queues_;
    std::vector<Ref<SimFolderWatch>> watches_;
};

}  // namespace platform::sim
