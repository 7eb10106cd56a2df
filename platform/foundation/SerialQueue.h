#pragma once

#include <functional>

namespace platform {

// Runs its tasks one at a time, in the order they were added, away from the
// main thread on the host. A task that has results for the main thread hands
// them over with RunLoop::post(); it never waits for the main thread.
class SerialQueue {
public:
    using Task = std::function<void()>;

    SerialQueue() = default;
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;
    virtual ~SerialQueue() = default;

    // Adds a task after those already there. Thread-safe; never waits for it to run.
    virtual void async(Task task) = 0;
    // Returns once every task added so far has run. Not for a task of this
    // queue (it would wait for itself).
    virtual void waitUntilIdle() = 0;
};

}  // namespace platform
