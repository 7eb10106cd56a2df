#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/files/MountTable.h"
#include "platform/system/DriveFolders.h"

namespace platform::host {

// Drive folders on Linux. A bookmark is the record {path, file-system id,
// inode}: it resolves to the folder that still has that identity, at its
// stored path or, when the drive was mounted elsewhere, below another mount
// point of the same file system (found in the mount table). The mounted
// volumes are the drives of the mount table wherever they are mounted, and
// whatever the desktop mounted in the volumes folder.
class HostDriveFolders : public system::DriveFolders {
public:
    // The mount table is read from mountTable (/proc/self/mountinfo on a real machine).
    HostDriveFolders(std::filesystem::path volumesFolder, std::filesystem::path mountTable = "/proc/self/mountinfo")
        : volumesFolder_(std::move(volumesFolder)), mountTable_(std::move(mountTable)) {}

    Made makeBookmark(const std::string& folder) const override;
    std::optional<std::string> resolve(const Value::Data& bookmark) const override;
    std::optional<bool> isOnLocalVolume(const std::string& path) const override;
    std::optional<std::string> volumeName(const std::string& path) const override;
    bool isWritable(const std::string& path) const override;
    std::vector<std::string> mountedVolumeNames() const override;
    bool replaceMarker(const Value::Data& bookmark, const std::string& expectedFolder, std::string_view name,
                       std::string_view bytes) override;

    std::vector<MountEntry> mounts() const;

private:
    std::filesystem::path volumesFolder_;
    std::filesystem::path mountTable_;
};

}  // namespace platform::host
