#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/foundation/Timer.h"
#include "platform/system/FollowedMountWatch.h"

namespace platform {
class Log;
class RunLoop;
}  // namespace platform

namespace platform::ui {
class Workspace;
}

namespace platform::host {

// Watches the kernel's mount table (/proc/self/mountinfo, which wakes a
// poller whenever a mount comes or goes) from the main loop. The mount points
// below the volumes folder are compared with the previous reading and each
// one that came or went is posted by the workspace. The table may be large
// (thousands of mounts in containers), so it is read at most once every
// kMinReadInterval: a change after a quiet while is read at once, the changes
// of a burst (a mount churn) together once the interval is over. The table is
// read once when this object is made and watched only while followed; the
// watch ends when this object goes.
class HostMountWatch : public system::FollowedMountWatch {
public:
    HostMountWatch(std::filesystem::path mountTable, std::filesystem::path volumesFolder, RunLoop& runLoop,
                   ui::Workspace& workspace, Log& log);
    ~HostMountWatch() override;
    HostMountWatch(const HostMountWatch&) = delete;
    HostMountWatch& operator=(const HostMountWatch&) = delete;

    void follow(bool wanted) override;
    bool isWatching() const override { return watch_ != 0; }

    static constexpr double kMinReadInterval = 1.0;

    // The table changed: it is read now, or when the interval since the last
    // reading is over. The watch calls it at every wake-up.
    void tableChanged();
    // Reads the table again and hands the changes to the loop's next pass.
    void rescan();
    // How often the table was read, its first reading included.
    std::size_t reads() const { return reads_; }

private:
    struct Delivery;

    std::filesystem::path mountTable_;
    std::filesystem::path volumesFolder_;
    RunLoop& runLoop_;
    ui::Workspace& workspace_;
    std::set<std::string> mounted_;
    std::shared_ptr<Delivery> delivery_;
    Ref<Timer> pendingRead_;
    double lastRead_ = 0;
    std::size_t reads_ = 0;
    int table_ = -1;
    uint64_t watch_ = 0;
};

// The mount points of a mountinfo text that lie below the folder (the folder
// itself excluded), with the kernel's octal escapes undone.
std::set<std::string> mountPointsBelow(std::string_view mountInfo, const std::filesystem::path& folder);

}  // namespace platform::host
