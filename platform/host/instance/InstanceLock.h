#pragma once

#include <filesystem>
#include <string>

namespace platform::host {

// One Korvane per user: an advisory lock (flock) on a file beside the
// preferences store, the one thing two copies would share and spoil (the
// second to quit writing away the first's statistics). It needs no message
// bus, it does not depend on the runtime folder or the session the start
// comes from, and the kernel lets it go when the process ends, however it ends.
class InstanceLock {
public:
    enum class Outcome {
        Held,        // this process is the one Korvane
        HeldByOther, // another Korvane of this user runs
        Unavailable, // no lock could be made: the start stops, see problem()
    };

    // Tries to take the lock beside the store in the preferences folder,
    // making the folder when it is missing; empty: no folder is known.
    static InstanceLock take(const std::filesystem::path& preferencesFolder);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&&) = delete;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    Outcome outcome() const { return outcome_; }
    // Why no lock could be made (Unavailable only).
    const std::string& problem() const { return problem_; }

    static constexpr const char* kFileName = "korvane.lock";

private:
    InstanceLock(Outcome outcome, int fd, std::string problem)
        : outcome_(outcome), fd_(fd), problem_(std::move(problem)) {}

    Outcome outcome_;
    int fd_ = -1;
    std::string problem_;
};

}  // namespace platform::host
