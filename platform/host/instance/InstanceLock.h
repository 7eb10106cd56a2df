#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "platform/foundation/Files.h"

namespace platform::host {

// One Korvane per user: an advisory lock on a file in a folder that only the
// user can write to. It needs no message bus, and the kernel lets it go when
// the process ends, however it ends. The folder is the user's runtime folder
// ($XDG_RUNTIME_DIR) when that is usable, else one every start of the same
// user agrees on whatever its environment (su, cron, a shell without a login
// session): the system's runtime folder of the user id, else a folder of the
// user id in the shared temporary folder, made for it.
class InstanceLock {
public:
    enum class Outcome {
        Held,        // this process is the one Korvane
        HeldByOther, // another Korvane of this user runs
        Unavailable, // no lock could be made: the start stops, see problem()
    };

    // Where the lock of a user lies; an empty folder with the problem when no
    // usable one was found.
    struct Place {
        std::filesystem::path folder;
        std::string problem;
    };

    // The roots of the fallback folders: the system's per-user runtime folders
    // and the shared temporary folder. Only the tests choose others.
    struct Roots {
        std::filesystem::path userRuntime = "/run/user";
        std::filesystem::path sharedTemporary = "/tmp";
    };

    // The folder of the user's lock for this environment and user id; the
    // shared temporary one is made (0700) when it is chosen and missing.
    static Place placeFor(const files::EnvironmentLookup& env, uid_t user, const Roots& roots);
    static Place placeFor(const files::EnvironmentLookup& env, uid_t user) { return placeFor(env, user, Roots{}); }
    // Tries to take the lock in the place's folder.
    static InstanceLock take(const Place& place);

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
