/*
 * Runs a callback on its own thread whenever a descriptor is readable, and ends when the
 * destructor signals an eventfd and joins the thread.
 */
#include "platform/host/DescriptorWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform::host {

std::unique_ptr<DescriptorWatch> DescriptorWatch::start(int descriptor, Readable readable) {
    const int stop = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop < 0) return nullptr;
    std::unique_ptr<DescriptorWatch> watch(new DescriptorWatch(stop));
    watch->thread_ = std::thread([descriptor, stop, readable = std::move(readable)] {
        pollfd fds[2] = {{descriptor, POLLIN, 0}, {stop, POLLIN, 0}};
        // What is already queued on the source would not wake the poll.
        for (;;) {
            readable();
            // An interrupted poll loops and runs readable again; any other poll error ends the
            // thread, as does the stop descriptor becoming readable.
            if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
            if (fds[1].revents) return;
        }
    });
    return watch;
}

DescriptorWatch::~DescriptorWatch() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        // The write makes the eventfd readable, which wakes the poll.
        [[maybe_unused]] const auto woke = ::write(stop_, &one, sizeof one);
        thread_.join();
    }
    ::close(stop_);
}

}  // namespace platform::host
