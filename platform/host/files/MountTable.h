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

// The mount points of the drives a user may keep awake: every file system
// on a block device, wherever it is mounted and also where only a folder of
// it is (a subvolume, a bind mount), the system's own among them (a folder
// chosen there, the home folder standing in for the system disk's root, is
// written like any other), except the read-only images packages are mounted
// from.
std::set<std::string> driveMountPoints(const std::vector<MountEntry>& mounts);

// The name of the volume mounted at the point: its last folder's name, "/"
// for the system's root. Drive records store it and the mounted volumes are
// listed by it, so both go through this one rule.
std::string volumeNameOfMountPoint(const std::string& point);

}  // namespace platform::host
