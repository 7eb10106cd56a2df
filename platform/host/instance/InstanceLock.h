#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {
class Log;
class RunLoop;
}  // namespace platform

namespace platform::host {

// One Korvane per user: an advisory lock (flock) on a file beside the
// preferences store, the one thing two copies would share and spoil (the
// second to quit writing away the first's statistics). It needs no message
// bus, it does not depend on the runtime folder or the session the start
// comes from, and the kernel lets it go when the process ends, however it ends.
//
// The lock needs no writing: in a preferences folder Korvane may not write
// in, the lock file there is opened for reading. Where a runtime folder is
// known a second lock is kept there as well, so a start still finds the
// running Korvane when the preferences folder offers no lock file (read-only
// and without one) or was moved aside while Korvane runs.
class InstanceLock {
public:
    enum class Outcome {
        Held,        // this process is the one Korvane
        HeldByOther, // another Korvane of this user runs
        Unavailable, // no lock could be made: the start stops, see problem()
    };

    // Tries to take the lock beside the store in the preferences folder,
    // making the folder when it is missing, and in the runtime folder when
    // one is given; empty: no such folder is known.
    static InstanceLock take(const std::filesystem::path& preferencesFolder,
                             const std::filesystem::path& runtimeFolder = {});
    // The same, trying again while another Korvane holds the lock, until it
    // lets it go or the time is up: a restart waits for the Korvane that is
    // quitting, whose quit may take a while.
    static InstanceLock takeWhenLetGo(const std::filesystem::path& preferencesFolder,
                                      const std::filesystem::path& runtimeFolder, std::chrono::milliseconds limit);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&&) = delete;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    Outcome outcome() const { return outcome_; }
    // Why no lock could be made (Unavailable only).
    const std::string& problem() const { return problem_; }

    // Asked before the store is written into the preferences folder: the lock
    // follows the folder, so when the folder (or its lock file) was moved
    // aside the lock is taken again in the one now there, made when missing.
    // False, with the reason, when another Korvane holds that one: its
    // preferences are not ours to write over.
    bool followPreferencesFolder(std::string* problem);
    // Follows the preferences folder as soon as it is moved aside or removed
    // (or its lock file is), so a later start finds the lock in the folder
    // now there, made again when it is missing. The lock must
    // stay where it is from then on, and outlive the loop's watches.
    void followFolderMoves(RunLoop& loop, Log& log);

    static constexpr const char* kFileName = "korvane.lock";

private:
    InstanceLock(Outcome outcome, std::filesystem::path folder, int folderLock, int runtimeLock, std::string problem)
        : outcome_(outcome),
          folder_(std::move(folder)),
          folderLock_(folderLock),
          runtimeLock_(runtimeLock),
          problem_(std::move(problem)) {}

    // How long a removal of the folder is given to end before the lock is
    // taken again.
    static constexpr double kSettleSeconds = 0.2;

    void watchFolder();
    void folderMoved(RunLoop& loop, Log& log);
    void followMovedFolder(Log& log);

    Outcome outcome_;
    std::filesystem::path folder_;
    int folderLock_ = -1;
    int runtimeLock_ = -1;
    std::string problem_;
    int folderWatch_ = -1;  // inotify on the preferences folder itself
    std::uint64_t followSoon_ = 0;  // the loop's delayed follow, while one waits
};

}  // namespace platform::host
