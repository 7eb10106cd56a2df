#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class RunLoop;
}

namespace platform::host {

// Tells when a file of one of a few names may have changed in one of a few
// folders, each of which may not exist yet: written in place, replaced by a
// rename, made by linking a finished unnamed file into place (which inotify
// reports only as its creation), removed, or its folder made or removed. A
// folder that is missing is waited for at its nearest existing parent, and
// watched from the moment it appears. Served by the main loop; `changed` runs
// there, once for the events read together.
class ConfigFilesWatch {
public:
    // Nothing when the system refuses a watch.
    static std::unique_ptr<ConfigFilesWatch> start(RunLoop& loop, std::vector<std::filesystem::path> folders,
                                                   std::vector<std::string> names, std::function<void()> changed);
    ~ConfigFilesWatch();
    ConfigFilesWatch(const ConfigFilesWatch&) = delete;
    ConfigFilesWatch& operator=(const ConfigFilesWatch&) = delete;

private:
    ConfigFilesWatch(RunLoop& loop, int inotify, std::vector<std::filesystem::path> folders,
                     std::vector<std::string> names, std::function<void()> changed);
    void arm();
    void read();

    RunLoop& loop_;
    int inotify_;
    uint64_t watch_ = 0;
    std::vector<std::filesystem::path> folders_;
    std::vector<std::string> names_;
    std::function<void()> changed_;
    bool waiting_ = false;  // some folder does not exist yet
};

}  // namespace platform::host
