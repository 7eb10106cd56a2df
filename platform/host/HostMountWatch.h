#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "platform/system/MountWatch.h"

namespace platform {
class Log;
class RunLoop;
}  // namespace platform

namespace platform::ui {
class Workspace;
}

namespace platform::host {

// Watches the kernel's mount table (/proc/self/mountinfo, which wakes a
// poller whenever a mount comes or goes) on a thread of its own. The mount
// points below the volumes folder are compared with the previous reading and
// each one that came or went is posted by the workspace on the main thread.
// The thread stops and is joined when the watch goes.
class HostMountWatch : public system::MountWatch {
public:
    HostMountWatch(std::filesystem::path mountTable, std::filesystem::path volumesFolder, RunLoop& runLoop,
                   ui::Workspace& workspace, Log& log);
    ~HostMountWatch() override;
    HostMountWatch(const HostMountWatch&) = delete;
    HostMountWatch& operator=(const HostMountWatch&) = delete;

    bool isWatching() const override { return watcher_.joinable(); }

    // Reads the table again and hands the changes to the main thread. The
    // watch thread calls it at every wake-up; tests may call it themselves.
    void rescan();

private:
    struct Delivery;

    std::filesystem::path mountTable_;
    std::filesystem::path volumesFolder_;
    RunLoop& runLoop_;
    ui::Workspace& workspace_;
    std::set<std::string> mounted_;  // touched by the watch thread only, once it runs
    std::shared_ptr<Delivery> delivery_;
    int table_ = -1;
    int stop_ = -1;
    std::thread watcher_;
};

// The mount points of a mountinfo text that lie below the folder (the folder
// itself excluded), with the kernel's octal escapes undone.
std::set<std::string> mountPointsBelow(std::string_view mountInfo, const std::filesystem::path& folder);

}  // namespace platform::host
