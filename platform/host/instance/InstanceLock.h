#pragma once

#include <filesystem>
#include <string>

#include "platform/foundation/Files.h"

namespace platform::host {

// One Korvane per user: an advisory lock on a file in the user's runtime
// folder ($XDG_RUNTIME_DIR). It needs no message bus, and the kernel lets it
// go when the process ends, however it ends. Without a runtime folder the
// lock lies in the application support folder, beside the data it guards.
class InstanceLock {
public:
    enum class Outcome {
        Held,        // this process is the one Korvane
        HeldByOther, // another Korvane of this user runs
        Unavailable, // no lock could be made (no folder, no file): run without one
    };

    // Tries to take the lock in the folder (created when missing).
    static InstanceLock take(const std::filesystem::path& folder);
    // The folder of the user's lock: $XDG_RUNTIME_DIR, else the application
    // support folder; empty when neither is known.
    static std::filesystem::path folderFrom(const files::EnvironmentLookup& env);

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
