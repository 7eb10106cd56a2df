/*
 * Reports volumes that appear or disappear below the volumes folder by rereading the kernel's
 * mount table whenever its descriptor signals a change. The constructor opens the table and takes
 * a first snapshot into mounted_. follow adds or removes the loop's poll watch, and tableChanged
 * throttles rereads through a one-shot timer. rescan diffs the fresh set against mounted_ and
 * posts the differences to a later loop pass. The shared Delivery flag, cleared by the destructor,
 * is checked by those posted tasks before they touch the workspace.
 */
#include "platform/host/HostMountWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/host/files/MountTable.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Workspace.h"

namespace platform::host {

// Posted tasks reach the workspace only while the watch exists.
struct HostMountWatch::Delivery {
    // The posted task holds its own shared_ptr to this, so it can still read the flag after the
    // watch has been destroyed.
    bool open = true;
};

namespace {

// The whole table, read again from its start through the watched descriptor.
std::string readTable(int fd) {
    std::string text;
    char buffer[16384];
    off_t offset = 0;
    for (;;) {
        // pread with an explicit offset rereads from the start without seeking the descriptor,
        // which stays open for polling and is read again at every change.
        const ssize_t count = ::pread(fd, buffer, sizeof buffer, offset);
        // Stops at end of file or on a read error, and also before a chunk would push the text
        // past kMaxMountTableBytes; what was read so far is returned, without the chunk that
        // overflowed.
        if (count <= 0 || text.size() + static_cast<std::size_t>(count) > kMaxMountTableBytes) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        offset += count;
    }
}

}  // namespace

std::set<std::string> mountPointsBelow(std::string_view mountInfo, const std::filesystem::path& folder) {
    std::set<std::string> points;
    // Both sides are normalised so that forms such as "/media/./x" and "/media/x/" compare alike.
    const std::filesystem::path base = folder.lexically_normal();
    for (const MountEntry& mount : parseMountInfo(mountInfo)) {
        const std::filesystem::path point = std::filesystem::path(mount.point).lexically_normal();
        const auto relative = point.lexically_relative(base);
        // An empty result means the paths are unrelated, "." means the folder itself, and a
        // leading ".." means outside it; with folder /media, /media/usb gives "usb" and is kept,
        // while /mnt gives "../mnt" and is dropped.
        if (!relative.empty() && relative != "." && *relative.begin() != "..") {
            points.insert(point.string());
        }
    }
    return points;
}

HostMountWatch::HostMountWatch(std::filesystem::path mountTable, std::filesystem::path volumesFolder,
                               RunLoop& runLoop, ui::Workspace& workspace, Log& log)
    : mountTable_(std::move(mountTable)),
      volumesFolder_(std::move(volumesFolder)),
      runLoop_(runLoop),
      workspace_(workspace),
      delivery_(std::make_shared<Delivery>()) {
    table_ = ::open(mountTable_.c_str(), O_RDONLY | O_CLOEXEC);
    if (table_ < 0) {
        log.write("The mount table cannot be watched on this machine, no volume mount is reported");
        return;
    }
    // The first snapshot counts as a reading, so a change heard right after construction waits out
    // the interval.
    lastRead_ = runLoop_.clock().monotonic();
    ++reads_;
    mounted_ = mountPointsBelow(readTable(table_), volumesFolder_);
}

void HostMountWatch::follow(bool wanted) {
    // There is nothing to do without an open table, or when the watch already matches the wish; a
    // nonzero watch_ means watching.
    if (table_ < 0 || wanted == (watch_ != 0)) {
        return;
    }
    if (!wanted) {
        runLoop_.unwatch(watch_);
        watch_ = 0;
        // A pending throttled read is dropped as well, so no rescan runs while nobody follows;
        // following again reads at once or schedules a fresh timer.
        if (pendingRead_) pendingRead_->invalidate();
        return;
    }
    // The table reports a change once per poll (priority data and an error),
    // whether or not it is read, so a reading may wait.
    watch_ = runLoop_.watch(table_, POLLPRI, [this](short revents) {
        if ((revents & (POLLPRI | POLLERR)) != 0) {
            tableChanged();
        }
    });
    tableChanged();  // what came and went while nobody followed
}

void HostMountWatch::tableChanged() {
    // A timer that is still pending will read the table and see this change too, so a burst costs
    // one read.
    if (pendingRead_ && pendingRead_->isValid()) return;  // this change is read with the one before
    // For example, with the last read at 10.0 and an interval of 1.0, a change at 10.4 gives a
    // wait of 0.6 and a timer, and a change at 11.2 gives -0.2 and an immediate read.
    const double wait = lastRead_ + kMinReadInterval - runLoop_.clock().monotonic();
    if (wait <= 0) {
        rescan();
        return;
    }
    pendingRead_ = runLoop_.scheduleTimer(
        wait, false, [this](Timer&) { rescan(); }, {}, RunLoopModes::Common);
}

HostMountWatch::~HostMountWatch() {
    if (watch_ != 0) runLoop_.unwatch(watch_);
    if (pendingRead_) pendingRead_->invalidate();
    delivery_->open = false;
    if (table_ >= 0) {
        ::close(table_);
    }
}

void HostMountWatch::rescan() {
    if (table_ < 0) {
        return;
    }
    // rescan can run straight from tableChanged while a timer is still pending, and this reading
    // covers what the timer would have read.
    if (pendingRead_) pendingRead_->invalidate();
    lastRead_ = runLoop_.clock().monotonic();
    ++reads_;
    std::set<std::string> now = mountPointsBelow(readTable(table_), volumesFolder_);
    std::vector<std::string> mounted;
    std::vector<std::string> unmounted;
    for (const auto& point : now) {
        if (!mounted_.contains(point)) mounted.push_back(point);
    }
    for (const auto& point : mounted_) {
        if (!now.contains(point)) unmounted.push_back(point);
    }
    mounted_ = std::move(now);
    // An unchanged set posts nothing at all.
    if (mounted.empty() && unmounted.empty()) {
        return;
    }
    // Posting keeps workspace observers out of the poll callback, and delivery is captured by
    // value so the flag outlives this object.
    runLoop_.post([delivery = delivery_, &workspace = workspace_, mounted = std::move(mounted),
                   unmounted = std::move(unmounted)] {
        if (!delivery->open) {
            return;
        }
        for (const auto& point : unmounted) workspace.postDidUnmount(point);
        for (const auto& point : mounted) workspace.postDidMount(point);
    });
}

}  // namespace platform::host
