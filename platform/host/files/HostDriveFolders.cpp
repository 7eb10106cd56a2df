/*
 * Makes and resolves Linux drive-folder bookmarks and answers volume questions from the kernel's
 * mount table, which is re-read on each call through mounts(). makeBookmark stores a folder's real
 * path, its device numbers, its inode and its path below its mount point. resolve first tries the
 * stored path, then every mount of the same device with the relative part appended, and accepts a
 * candidate only when device and inode both match. replaceMarker resolves a bookmark again,
 * reopens the folder without following links, checks its identity once more and then swaps a file
 * in through a temporary.
 */
#include "platform/host/files/HostDriveFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "platform/foundation/Files.h"

namespace platform::host {

namespace {

// The first line of every encoded bookmark; decode refuses data whose first line differs.
constexpr std::string_view kBookmarkHeader = "korvane-drive-bookmark 1";

struct Bookmark {
    std::string path;  // ends in "/"
    unsigned major = 0;
    unsigned minor = 0;
    ino_t inode = 0;
    std::string relative;  // the folder below its mount point, "" for the mount point itself
};

std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// Five newline-separated lines: header, "major:minor", inode, relative path, full path. The full
// path comes last and has no newline after it.
Value::Data encode(const Bookmark& bookmark) {
    std::ostringstream out;
    out << kBookmarkHeader << '\n'
        << bookmark.major << ':' << bookmark.minor << '\n'
        << bookmark.inode << '\n'
        << bookmark.relative << '\n'
        << bookmark.path;
    const std::string text = out.str();
    return Value::Data(text.begin(), text.end());
}

std::optional<Bookmark> decode(const Value::Data& data) {
    // Larger data is refused before it is parsed.
    if (data.size() > 8192) return std::nullopt;
    std::istringstream in(std::string(data.begin(), data.end()));
    std::string header, device, inode;
    Bookmark bookmark;
    if (!std::getline(in, header) || header != kBookmarkHeader || !std::getline(in, device) ||
        !std::getline(in, inode) || !std::getline(in, bookmark.relative) || !std::getline(in, bookmark.path)) {
        return std::nullopt;
    }
    char* end = nullptr;
    bookmark.major = static_cast<unsigned>(std::strtoul(device.c_str(), &end, 10));
    if (end == nullptr || *end != ':') return std::nullopt;
    bookmark.minor = static_cast<unsigned>(std::strtoul(end + 1, &end, 10));
    bookmark.inode = static_cast<ino_t>(std::strtoull(inode.c_str(), &end, 10));
    // Only an absolute stored path is accepted, so resolve never stats a relative one.
    if (bookmark.path.empty() || bookmark.path.front() != '/') return std::nullopt;
    return bookmark;
}

// True when path is point itself or lies under it on a component boundary: "/mnt/ab" is not below
// "/mnt/a". The root is above every path.
bool isBelow(const std::string& path, const std::string& point) {
    if (point == "/") return true;
    return path == point || (path.size() > point.size() && path.compare(0, point.size(), point) == 0 &&
                             path[point.size()] == '/');
}

// Opens the folder one component at a time without following any symbolic
// link, so a link planted anywhere on the way leads nowhere. -1 on failure.
int openFolderNoFollow(const std::string& path) {
    // Starts at the root descriptor and replaces it with each component's descriptor in turn,
    // closing the previous one. Empty and "." components are skipped, so "/a//b/" opens only "a"
    // and then "b". A ".." component yields -1 and ends the walk.
    int folder = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::size_t start = 1;
    while (folder >= 0 && start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        const int next = part == ".." ? -1 : ::openat(folder, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(folder);
        folder = next;
    }
    return folder;
}

// Identity means a folder on the same device number with the same inode; the path plays no part.
bool sameFolder(const struct stat& status, const Bookmark& bookmark) {
    return S_ISDIR(status.st_mode) && status.st_dev == makedev(bookmark.major, bookmark.minor) &&
           status.st_ino == bookmark.inode;
}

// The mount that holds the path: the longest mount point above it.
std::optional<MountEntry> mountOf(const std::vector<MountEntry>& mounts, const std::string& path) {
    std::optional<MountEntry> best;
    for (const auto& mount : mounts) {
        // Uses >= so that, of equal-length points, the later table entry wins. With "/" and
        // "/media/usb" present, "/media/usb/x" gets "/media/usb".
        if (isBelow(path, mount.point) && (!best || mount.point.size() >= best->point.size())) best = mount;
    }
    return best;
}

}  // namespace

std::vector<MountEntry> HostDriveFolders::mounts() const {
    const auto table = files::readFile(mountTable_, kMaxMountTableBytes);
    // An unreadable table gives no mounts, so callers see no mount for any path.
    return table ? parseMountInfo(*table) : std::vector<MountEntry>{};
}

system::DriveFolders::Made HostDriveFolders::makeBookmark(const std::string& folder) const {
    char* real = ::realpath(folder.c_str(), nullptr);
    if (real == nullptr) return {std::nullopt, std::strerror(errno)};
    const std::string path(real);
    std::free(real);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {std::nullopt, std::strerror(errno)};
    if (!S_ISDIR(status.st_mode)) return {std::nullopt, "Not a folder"};
    // The stored path ends in a slash, the same form resolve returns.
    Bookmark bookmark{withSlash(path), major(status.st_dev), minor(status.st_dev), status.st_ino, {}};
    // On a mount at "/media/usb", folder "/media/usb/docs" stores relative "/docs". On the root
    // mount the relative part is the whole path, and the root itself stores "".
    if (const auto mount = mountOf(mounts(), path); mount && mount->point != "/") {
        bookmark.relative = path.substr(mount->point.size());
    } else {
        bookmark.relative = path == "/" ? "" : path;
    }
    return {encode(bookmark), {}};
}

std::optional<std::string> HostDriveFolders::resolve(const Value::Data& data) const {
    const auto bookmark = decode(data);
    if (!bookmark) return std::nullopt;
    // lstat, so a candidate that is itself a link does not stat as a folder.
    const auto found = [&](const std::string& candidate) {
        struct stat status {};
        return ::lstat(candidate.c_str(), &status) == 0 && sameFolder(status, *bookmark);
    };
    if (found(bookmark->path)) return bookmark->path;
    for (const auto& mount : mounts()) {
        if (mount.major != bookmark->major || mount.minor != bookmark->minor) continue;
        // With relative "/docs" and the same device now mounted at "/mnt/d", the candidate is
        // "/mnt/d/docs/".
        const std::string candidate = withSlash((mount.point == "/" ? "" : mount.point) + bookmark->relative);
        if (found(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<bool> HostDriveFolders::isOnLocalVolume(const std::string& path) const {
    static constexpr std::array<std::string_view, 12> kNetwork{"nfs",  "nfs4",   "cifs", "smb3",      "smbfs",
                                                               "9p",   "afs",    "ceph", "glusterfs", "davfs",
                                                               "fuse.sshfs", "fuse.rclone"};
    // A trailing slash is dropped before the lookup; "/" is kept as it is.
    const auto mount = mountOf(mounts(), path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path);
    if (!mount) return std::nullopt;
    for (const auto type : kNetwork) {
        // Any type not in the list counts as local, for example ext4 or vfat.
        if (mount->type == type) return false;
    }
    return true;
}

std::optional<std::string> HostDriveFolders::volumeName(const std::string& path) const {
    const auto mount = mountOf(mounts(), path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path);
    if (!mount) return std::nullopt;
    return volumeNameOfMountPoint(mount->point);
}

bool HostDriveFolders::isWritable(const std::string& path) const { return ::access(path.c_str(), W_OK) == 0; }

std::vector<std::string> HostDriveFolders::mountedVolumeNames() const {
    std::set<std::string> names;
    // The set removes duplicate names and sorts them.
    for (const std::string& point : driveMountPoints(mounts())) {
        names.insert(volumeNameOfMountPoint(point));
    }
    // What the desktop mounted for the user counts too, network shares included.
    std::error_code error;
    // A missing or unreadable volumes folder ends the loop quietly, leaving only the mount-table
    // names.
    for (std::filesystem::directory_iterator it(volumesFolder_, error), end; !error && it != end; it.increment(error)) {
        names.insert(it->path().filename().string());
    }
    return {names.begin(), names.end()};
}

bool HostDriveFolders::replaceMarker(const Value::Data& data, const std::string& expectedFolder, std::string_view name,
                                     std::string_view bytes) {
    const auto bookmark = decode(data);
    const auto folderPath = resolve(data);
    // The bookmark must still resolve to exactly the folder the caller expects, and name must be a
    // single component, not a path.
    if (!bookmark || !folderPath || *folderPath != withSlash(expectedFolder) || name.empty() ||
        name.find('/') != std::string_view::npos) {
        return false;
    }
    const int folder = openFolderNoFollow(*folderPath);
    if (folder < 0) return false;
    struct stat status {};
    bool written = false;
    // The identity is checked again on the opened descriptor, because the path could have been
    // changed after resolve looked at it.
    if (::fstat(folder, &status) == 0 && sameFolder(status, *bookmark)) {
        const std::string target(name);
        // unlinkat removes a planted link itself, never what it points to.
        ::unlinkat(folder, target.c_str(), 0);
        std::mt19937_64 random{std::random_device{}()};
        const std::string temporary = target + "." + std::to_string(random() % 1000000000ULL) + ".tmp";
        // O_EXCL fails if something already has the temporary name, rather than writing through
        // it.
        const int file = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (file >= 0) {
            const bool complete = ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                                  ::fsync(file) == 0;
            ::close(file);
            // The rename only happens after every byte is written and synced, so the target holds
            // either nothing or the whole text. On any failure the temporary is removed.
            written = complete && ::renameat(folder, temporary.c_str(), folder, target.c_str()) == 0;
            if (!written) ::unlinkat(folder, temporary.c_str(), 0);
        }
    }
    ::close(folder);
    return written;
}

}  // namespace platform::host
