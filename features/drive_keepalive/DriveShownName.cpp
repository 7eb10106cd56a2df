/*
 * Picks a drive record's display name: the volume name when the folder, with its trailing slashes
 * dropped, ends in that name; otherwise the folder itself.
 */
#include "features/drive_keepalive/DriveShownName.h"

#include <filesystem>

std::string driveShownName(const platform::Value& record) {
    std::string folder = record["Path"].stringOr("");
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string volume = record["Name"].stringOr("");
    // A record without a path shows its Name, which may be empty.
    if (folder.empty()) return volume;
    return !volume.empty() && std::filesystem::path(folder).filename() == volume ? volume : folder;
}
