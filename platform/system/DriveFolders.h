#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

namespace platform::system {

// Folders on the user's drives, kept as opaque bookmarks that find the very
// folder again (its file system and inode), and the keep-alive marker written
// into them.
class DriveFolders {
public:
    virtual ~DriveFolders() = default;

    // A bookmark of the folder; nullopt (with the reason) when it cannot be made.
    struct Made {
        std::optional<Value::Data> bookmark;
        std::string error;
    };
    virtual Made makeBookmark(const std::string& folder) const = 0;
    // The folder the bookmark points at when it is reachable now, ending in "/".
    virtual std::optional<std::string> resolve(const Value::Data& bookmark) const = 0;
    // Whether the folder lies on a local (not a network) file system; nullopt when unknown.
    virtual std::optional<bool> isOnLocalVolume(const std::string& path) const = 0;
    // The name of the volume that holds the path; nullopt when unknown.
    virtual std::optional<std::string> volumeName(const std::string& path) const = 0;
    virtual bool isWritable(const std::string& path) const = 0;
    // The names of the mounted volumes (the entries of the volumes folder).
    virtual std::vector<std::string> mountedVolumeNames() const = 0;
    // Replaces the file of that name inside the bookmarked folder with the
    // bytes. Writes only when the folder is the bookmark's and equals
    // expectedFolder, and never through a symbolic link; false when nothing
    // was written.
    virtual bool replaceMarker(const Value::Data& bookmark, const std::string& expectedFolder, std::string_view name,
                               std::string_view bytes) = 0;
};

}  // namespace platform::system
