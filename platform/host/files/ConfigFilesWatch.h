#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

namespace platform {
class Log;
class RunLoop;
class Timer;
}

namespace platform::host {

// Tells when a file of one of a few names may have changed in one of a few
// folders, each of which may not exist yet: written in place, replaced by a
// rename, made by linking a finished unnamed file into place (which inotify
// reports only as its creation), removed, or its folder made or removed. A
// folder that is missing is waited for at its nearest existing parent, and
// watched from the moment it appears. Served by the main loop; `changed` runs
// there, once for the events read together.
//
// Where the system refuses the watch (a user's programs already hold as many
// inotify instances or watches as it allows), the files are looked at every
// few seconds instead, which the log says once: a change is then told a
// little later, never missed.
class ConfigFilesWatch {
public:
    static constexpr double kLookEvery = 2.0;  // seconds, without inotify

    static std::unique_ptr<ConfigFilesWatch> start(RunLoop& loop, Log& log, std::vector<std::filesystem::path> folders,
                                                   std::vector<std::string> names, std::function<void()> changed);
    ~ConfigFilesWatch();
    ConfigFilesWatch(const ConfigFilesWatch&) = delete;
    ConfigFilesWatch& operator=(const ConfigFilesWatch&) = delete;

    // Watches these folders from now on in place of those before, also from
    // within `changed` (a folder no longer listed may still wake it once).
    void setFolders(std::vector<std::filesystem::path> folders);
    // The same, with other names of files too.
    void setFiles(std::vector<std::filesystem::path> folders, std::vector<std::string> names);

private:
    ConfigFilesWatch(RunLoop& loop, Log& log, std::vector<std::filesystem::path> folders,
                     std::vector<std::string> names, std::function<void()> changed);
    bool arm();
    void read();
    void lookInstead();
    struct Stamp {
        bool present = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modified = 0, changed = 0;  // nanoseconds
        bool operator==(const Stamp&) const = default;
    };
    std::vector<Stamp> stamps() const;

    RunLoop& loop_;
    Log& log_;
    int inotify_ = -1;
    uint64_t watch_ = 0;
    std::vector<std::filesystem::path> folders_;
    std::vector<std::string> names_;
    std::function<void()> changed_;
    bool waiting_ = false;  // some folder does not exist yet
    Ref<Timer> looking_;    // without inotify
    std::vector<Stamp> lastStamps_;
};

}  // namespace platform::host
