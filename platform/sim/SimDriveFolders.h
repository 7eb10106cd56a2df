/*
 * Keeps drive folders as a map from path to flags; a bookmark is just the path's bytes.
 * makeBookmark succeeds only for a known folder, and resolve turns the bytes back into the path
 * while that folder is reachable. replaceMarker resolves the bookmark, checks the path and that
 * the folder is writable, then records the write in memory without touching disk. The mounted
 * volume names are a set of their own, separate from the folders' volume fields.
 */
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/system/DriveFolders.h"

namespace platform::sim {

// Drive folders as a test sets them up. A bookmark holds the folder's path;
// it resolves while the folder is reachable. Markers are kept in memory.
class SimDriveFolders : public system::DriveFolders {
public:
    struct Folder {
        std::string volume;
        bool local = true;
        bool writable = true;
        bool reachable = true;
    };
    struct Write {
        std::string folder;
        std::string name;
        std::string bytes;
    };

    Made makeBookmark(const std::string& folder) const override {
        if (folders_.find(folder) == folders_.end()) return {std::nullopt, "No such folder"};
        // The bookmark bytes equal the path; for example, "/a/b" becomes the four bytes '/', 'a',
        // '/', 'b'.
        return {Value::Data(folder.begin(), folder.end()), {}};
    }
    std::optional<std::string> resolve(const Value::Data& bookmark) const override {
        const std::string path(bookmark.begin(), bookmark.end());
        const auto it = folders_.find(path);
        // An unreachable folder resolves to nullopt, even though makeBookmark still succeeds for
        // it.
        if (it == folders_.end() || !it->second.reachable) return std::nullopt;
        return path;
    }
    std::optional<bool> isOnLocalVolume(const std::string& path) const override {
        const auto it = folders_.find(path);
        if (it == folders_.end()) return std::nullopt;
        return it->second.local;
    }
    std::optional<std::string> volumeName(const std::string& path) const override {
        const auto it = folders_.find(path);
        if (it == folders_.end()) return std::nullopt;
        return it->second.volume;
    }
    bool isWritable(const std::string& path) const override {
        const auto it = folders_.find(path);
        return it != folders_.end() && it->second.writable;
    }
    // The names come out sorted and without duplicates because they come from a std::set.
    std::vector<std::string> mountedVolumeNames() const override { return {mounted_.begin(), mounted_.end()}; }
    bool replaceMarker(const Value::Data& bookmark, const std::string& expectedFolder, std::string_view name,
                       std::string_view bytes) override {
        const auto folder = resolve(bookmark);
        // Fails without recording anything when the bookmark resolves to a folder other than
        // expectedFolder, for example a bookmark for /x passed with expectedFolder /y.
        if (!folder || *folder != expectedFolder || !isWritable(*folder)) return false;
        writes_.push_back({*folder, std::string(name), std::string(bytes)});
        return true;
    }

    void addFolder(const std::string& path, Folder folder) { folders_[path] = std::move(folder); }
    // On an unknown path this adds a folder with the default flags (local and writable) and the
    // given reachability, so makeBookmark then succeeds for it.
    void setReachable(const std::string& path, bool reachable) { folders_[path].reachable = reachable; }
    void mount(const std::string& volume) { mounted_.insert(volume); }
    void unmount(const std::string& volume) { mounted_.erase(volume); }
    const std::vector<Write>& writes() const { return writes_; }

private:
    std::map<std::string, Folder> folders_;
    std::set<std::string> mounted_;
    // Writes are appended in call order; a later write with the same name is added as a new entry,
    // not merged.
    std::vector<Write> writes_;
};

}  // namespace platform::sim
