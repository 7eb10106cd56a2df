#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace platform::host {

// A thread of its own that runs `readable` once at start, then each time the
// descriptor has something to read, until the watch is destroyed (which
// waits for the thread). What `readable` finds it hands to the main loop.
class DescriptorWatch {
public:
    using Readable = std::function<void()>;

    // Null when the thread's wake-up descriptor cannot be made.
    static std::unique_ptr<DescriptorWatch> start(int descriptor, Readable readable);
    ~DescriptorWatch();
    DescriptorWatch(const DescriptorWatch&) = delete;
    DescriptorWatch& operator=(const DescriptorWatch&) = delete;

private:
    explicit DescriptorWatch(int stop) : stop_(stop) {}

    int stop_;  // an event descriptor that wakes the thread to end
    std::thread thread_;
};

}  // namespace platform::host
