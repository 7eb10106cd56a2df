#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// One line of the kernel's mount table (/proc/self/mountinfo).
struct MountEntry {
    unsigned major = 0;
    unsigned minor = 0;
    std::string root;    // the folder of the file system mounted here, "/" for all of it
    std::string point;   // where it is mounted, the kernel's octal escapes undone
    std::string type;    // "ext4", "vfat", "nfs4" ...
    std::string source;  // "/dev/sdb1", "server:/x", "tmpfs" ...
};

// No real mount table comes near this; a larger one is read only this far.
inline constexpr std::size_t kMaxMountTableBytes = 4u << 20;

std::vector<MountEntry> parseMountInfo(std::string_view mountInfo);

// The mount points of the drives a user may keep awake: every whole file
// system on a block device, wherever it is mounted, except the system's own
// (/, /usr, /var and /boot with what lies below it) and the read-only images
// packages are mounted from.
std::set<std::string> driveMountPoints(const std::vector<MountEntry>& mounts);

}  // namespace platform::host
