#include "platform/host/files/MountTable.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace platform::host {

namespace {

// "\040" and friends: the kernel writes blanks, tabs, newlines and
// backslashes of a path as three octal digits.
std::string unescape(std::string_view text) {
    const auto isOctal = [text](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '7'; };
    std::string path;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            path.push_back(static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0')));
            i += 3;
        } else {
            path.push_back(text[i]);
        }
    }
    return path;
}

}  // namespace

std::vector<MountEntry> parseMountInfo(std::string_view mountInfo) {
    std::vector<MountEntry> mounts;
    std::istringstream lines{std::string(mountInfo)};
    std::string line;
    while (std::getline(lines, line)) {
        // id, parent, major:minor, root, mount point, options, optional fields..., "-", type, source, ...
        std::istringstream fields(line);
        std::string id, parent, device, root, point, field;
        if (!(fields >> id >> parent >> device >> root >> point)) continue;
        MountEntry mount;
        if (std::sscanf(device.c_str(), "%u:%u", &mount.major, &mount.minor) != 2) continue;
        mount.root = unescape(root);
        mount.point = unescape(point);
        while (fields >> field && field != "-") {
        }
        std::string source;
        fields >> mount.type >> source;
        mount.source = unescape(source);
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

std::set<std::string> driveMountPoints(const std::vector<MountEntry>& mounts) {
    std::set<std::string> points;
    for (const MountEntry& mount : mounts) {
        // A folder mounted on its own (a subvolume, a bind mount) counts too:
        // a drive folder chosen below it is named after it.
        const bool blockDevice = mount.source.rfind("/dev/", 0) == 0;
        if (!blockDevice || mount.type == "squashfs") continue;
        points.insert(mount.point);
    }
    return points;
}

std::string volumeNameOfMountPoint(const std::string& point) {
    return point == "/" ? point : std::filesystem::path(point).filename().string();
}

}  // namespace platform::host
