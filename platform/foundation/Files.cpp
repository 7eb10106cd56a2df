/*
 * Wraps POSIX and std::filesystem calls for the program's file work. Folder lookups go through an
 * injected environment lookup, so tests can supply their own variables. Reads are size-bounded,
 * and writes go through a temporary, fsync and rename. Each temporary's name follows one pattern
 * and is flock-locked while its writer lives, which lets removeStaleTemporaries delete only the
 * files of writers that died. Extended attributes are kept under the "user." namespace.
 */
#include "platform/foundation/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace platform::files {

namespace fs = std::filesystem;

EnvironmentLookup processEnvironment() {
    // The variable is read at each call, not captured once. An unset variable gives nullopt, while
    // a set but empty one gives an empty string.
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

namespace {

// $xdgVariable when absolute, else $HOME/fallbackUnderHome; plus "Korvane".
fs::path xdgFolder(const EnvironmentLookup& env, std::string_view xdgVariable, std::string_view fallbackUnderHome) {
    // An empty path means "no folder": callers such as dataFolders and configurationFolders then
    // skip it.
    if (!env) return {};
    // An empty or relative value is ignored in favour of HOME. With XDG_DATA_HOME="data" and
    // HOME="/home/u", the result is /home/u/.local/share plus the application's folder.
    if (auto value = env(xdgVariable); value && !value->empty() && fs::path(*value).is_absolute()) {
        return fs::path(*value) / "Korvane";
    }
    if (auto home = env("HOME"); home && !home->empty() && fs::path(*home).is_absolute()) {
        return fs::path(*home) / fallbackUnderHome / "Korvane";
    }
    return {};
}

// Owns one descriptor and closes it on destruction. Copying is deleted so that no two owners close
// the same number; a negative value means none.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool close() {
        if (fd_ < 0) return true;
        int result = ::close(fd_);
        // Marked closed even when close failed, so the destructor never closes a number that may
        // already be reused.
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take only part of the bytes, so the loop drops what was written and retries.
        // An interrupted call (EINTR) is retried, and any other error stops it.
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void setError(std::string* error, std::string_view what, int code) {
    // error may be null. The code is passed in because callers capture errno before later calls
    // can change it.
    if (error) *error = std::string(what) + ": " + std::strerror(code);
}

// The atomic writer's temporary beside path: "." + file name + "." + six
// letters or digits (mkostemp's pattern).
constexpr std::string_view kTemporaryTemplate = "XXXXXX";

// For "/x/prefs.json" the prefix is ".prefs.json.", and a temporary looks like
// ".prefs.json.a1B2c3".
std::string temporaryPrefix(const fs::path& path) { return "." + path.filename().string() + "."; }

bool isTemporaryName(std::string_view name, std::string_view prefix) {
    // The exact length and the ASCII letters or digits check keep other dot files out.
    // ".prefs.json.a1B2c" is one letter short, and ".prefs.json.a1-2c3" has a non-alphanumeric
    // character.
    if (name.size() != prefix.size() + kTemporaryTemplate.size() || name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

}  // namespace

fs::path applicationSupportFolder(const EnvironmentLookup& env) {
    return xdgFolder(env, "XDG_DATA_HOME", ".local/share");
}

fs::path preferencesFolder(const EnvironmentLookup& env) { return xdgFolder(env, "XDG_CONFIG_HOME", ".config"); }

fs::path runtimeFolder(const EnvironmentLookup& env) {
    // Unlike the other folders, no application subfolder is added. An unset, empty or relative
    // value gives an empty path.
    const auto value = env ? env("XDG_RUNTIME_DIR") : std::nullopt;
    if (!value || !fs::path(*value).is_absolute()) return {};
    return *value;
}

std::vector<fs::path> configurationFolders(const EnvironmentLookup& env) {
    std::vector<fs::path> folders;
    // The user's own folder comes first, as the parent of the preferences folder.
    if (const fs::path ours = preferencesFolder(env); !ours.empty()) folders.push_back(ours.parent_path());
    const auto listed = env ? env("XDG_CONFIG_DIRS") : std::nullopt;
    // An unset or empty XDG_CONFIG_DIRS falls back to /etc/xdg.
    const std::string dirs = listed && !listed->empty() ? *listed : "/etc/xdg";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path folder(dirs.substr(start, end - start));
        // Entries that are relative or already listed are skipped. "/etc/xdg:/etc/xdg" adds
        // /etc/xdg once, and an empty entry adds nothing.
        if (folder.is_absolute() && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
        start = end + 1;
    }
    return folders;
}

bool createDirectories(const fs::path& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // The creation error is ignored: the is_directory check decides. An existing folder gives
    // true, and a file of that name gives false.
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool exists(const fs::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing.
    return fs::exists(fs::symlink_status(path, ec));
}

bool isDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::vector<std::string> list(const fs::path& path) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    // Any error while iterating ends the loop, and the partial list is discarded below.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    // A missing or unreadable folder gives an empty list, just like an empty folder. Names are
    // sorted so the order does not depend on the filesystem.
    if (ec) return {};
    std::sort(names.begin(), names.end());
    return names;
}

bool remove(const fs::path& path) {
    std::error_code ec;
    // Removing nothing, because the path did not exist, reports false.
    return fs::remove(path, ec) && !ec;
}

bool removeAll(const fs::path& path) {
    std::error_code ec;
    auto count = fs::remove_all(path, ec);
    // False on error, and also when nothing was there to remove (count 0).
    return !ec && count != static_cast<std::uintmax_t>(-1) && count > 0;
}

bool copy(const fs::path& from, const fs::path& to, bool overwrite) {
    std::error_code ec;
    auto source = fs::symlink_status(from, ec);
    if (ec || !fs::exists(source)) return false;
    // The target is checked without following links, so even a dangling link at `to` blocks the
    // copy unless overwrite is set.
    bool targetExists = fs::exists(fs::symlink_status(to, ec));
    if (targetExists && !overwrite) return false;
    if (fs::is_directory(source)) {
        // A directory is copied with its contents. Links inside it are copied as links, not as
        // their targets.
        auto options = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
        if (overwrite) options |= fs::copy_options::overwrite_existing;
        fs::copy(from, to, options, ec);
        return !ec;
    }
    if (fs::is_symlink(source)) {
        // copy_symlink does not replace an existing target, so the target is removed first.
        if (targetExists && !fs::remove(to, ec)) return false;
        fs::copy_symlink(from, to, ec);
        return !ec;
    }
    auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    return fs::copy_file(from, to, options, ec) && !ec;
}

int openForReading(const fs::path& path) {
    // O_NONBLOCK keeps opening a FIFO without a writer from blocking. O_NOCTTY keeps a terminal
    // from becoming the controlling terminal.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

namespace {

enum class ReadEnd { Whole, Failed, TooLarge };

// Reads the descriptor to its end into content, up to maxBytes.
ReadEnd readAll(int fd, std::size_t maxBytes, std::string& content) {
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return ReadEnd::Failed;
        }
        // A read of 0 bytes is end of file, and only this ends with Whole.
        if (got == 0) return ReadEnd::Whole;
        // The limit is checked before appending, so content never exceeds maxBytes. This also
        // covers pipes and other files whose size fstat cannot give in advance.
        if (content.size() + static_cast<std::size_t>(got) > maxBytes) return ReadEnd::TooLarge;  // grew meanwhile
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::optional<std::string> readFile(const fs::path& path, std::size_t maxBytes) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) return std::nullopt;
    struct stat info {};
    // Directories are refused, but other non-regular files are read, bounded only by readAll's
    // limit.
    if (::fstat(fd.get(), &info) != 0 || S_ISDIR(info.st_mode)) return std::nullopt;
    // For regular files, the size check refuses a too-large file before any byte is read.
    if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > maxBytes) return std::nullopt;
    std::string content;
    if (readAll(fd.get(), maxBytes, content) != ReadEnd::Whole) return std::nullopt;
    return content;
}

std::optional<std::string> readRegularFile(const fs::path& path, std::size_t maxBytes, std::string* problem) {
    // Each refusal stores a short, human-readable reason in problem when it is non-null, and
    // returns nullopt.
    const auto refuse = [problem](const char* why) -> std::optional<std::string> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    // Looked at before opening: opening a device can do something of its own.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) return refuse("the file cannot be opened");
    if (!S_ISREG(named.st_mode)) return refuse("it is not a regular file");
    FileDescriptor fd(openForReading(path));
    struct stat opened {};
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0) return refuse("the file cannot be opened");
    // The check is repeated on the opened descriptor because the name may now point at a different
    // file than the one stat examined.
    if (!S_ISREG(opened.st_mode)) return refuse("it is not a regular file");  // replaced since
    if (static_cast<std::uintmax_t>(opened.st_size) > maxBytes) return refuse("the file is too large");
    std::string content;
    switch (readAll(fd.get(), maxBytes, content)) {
        case ReadEnd::Whole:
            return content;
        case ReadEnd::TooLarge:
            return refuse("the file is too large");
        case ReadEnd::Failed:
            break;
    }
    return refuse("the file cannot be read");
}

bool writeFileAtomically(const fs::path& path, std::string_view bytes, std::string* error) {
    if (path.empty() || !path.has_filename()) {
        setError(error, "no file name", EINVAL);
        return false;
    }
    fs::path folder = path.parent_path();
    // A bare file name puts the temporary in the current directory, and the directory fsync later
    // opens ".". The rename needs both files in one folder.
    if (folder.empty()) folder = ".";
    std::string temporary = (folder / (temporaryPrefix(path) + std::string(kTemporaryTemplate))).string();
    // mkostemp replaces the XXXXXX in temporary's own buffer and creates the file exclusively with
    // mode 0600, so temporary holds the real name afterwards.
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) {
        setError(error, "cannot create a temporary file in " + folder.string(), errno);
        return false;
    }
    // Held through a second descriptor, so that the lock outlasts the close
    // below and ends only once the temporary is renamed or removed.
    FileDescriptor lock(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    // If the duplicate fails, the write goes on unlocked.
    if (lock.valid()) ::flock(lock.get(), LOCK_EX);
    auto fail = [&](std::string_view what) {
        // errno is captured first, because close and unlink below may overwrite it.
        int code = errno;
        fd.close();
        ::unlink(temporary.c_str());
        setError(error, what, code);
        return false;
    };
    // The new file keeps the mode of the file it replaces; a symbolic link is
    // replaced by a file of our own (0600), never given its target's mode.
    struct stat existing {};
    // lstat does not follow a link. A missing file keeps mkostemp's 0600. The 07777 mask keeps the
    // permission, setuid, setgid and sticky bits, and drops the file-type bits.
    if (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        ::fchmod(fd.get(), existing.st_mode & 07777);
    }
    if (!writeAll(fd.get(), bytes)) return fail("cannot write");
    // fsync before the rename makes the data durable before the name can point at it.
    if (::fsync(fd.get()) != 0) return fail("cannot flush to disk");
    if (!fd.close()) return fail("cannot close");
    // rename replaces the old file in one step, so readers see either the old content or the new,
    // whole. On failure, fail removes the temporary.
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot rename over " + path.string());
    // Make the rename itself durable.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failed directory fsync does not fail the save, since the rename has already happened.
    if (directory.valid()) ::fsync(directory.get());
    return true;
}

// Returns how many temporaries of path's writers were removed. Each candidate must match the name
// pattern, be a regular file owned by the effective user, be lockable without waiting, and still
// be the file under its name.
std::size_t removeStaleTemporaries(const fs::path& path) {
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = temporaryPrefix(path);
    std::size_t removed = 0;
    for (const std::string& name : list(folder)) {
        if (!isTemporaryName(name, prefix)) continue;
        const fs::path candidate = folder / name;
        // O_NOFOLLOW keeps a link with a temporary's name from being followed. O_NONBLOCK keeps a
        // FIFO from blocking the open.
        FileDescriptor fd(::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_uid != ::geteuid()) {
            continue;
        }
        // A writer that is alive holds the lock. One that created its temporary
        // but has not locked it yet loses it here; its save then fails and is
        // tried again, which is better than leaving a killed writer's file.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        // Remove only the file that is locked: the name may have moved on since.
        struct stat named {};
        // The device and inode of the name are compared with those of the locked descriptor. This
        // ensures the unlink hits the file whose lock was taken.
        if (::lstat(candidate.c_str(), &named) != 0 || named.st_dev != opened.st_dev ||
            named.st_ino != opened.st_ino) {
            continue;
        }
        // Only successful unlinks count.
        if (::unlink(candidate.c_str()) == 0) ++removed;
    }
    return removed;
}

std::string xattrName(std::string_view name) {
    constexpr std::string_view prefix = "user.";
    // "tag" becomes "user.tag", and "user.tag" is used unchanged.
    if (name.substr(0, prefix.size()) == prefix) return std::string(name);
    return std::string(prefix) + std::string(name);
}

std::optional<std::vector<std::uint8_t>> getXattr(const fs::path& path, std::string_view name) {
    std::string fullName = xattrName(name);
    // The value may change between asking its size and reading it: try again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        ssize_t size = ::getxattr(path.c_str(), fullName.c_str(), nullptr, 0);
        // A missing attribute, or a filesystem without attributes, gives nullopt.
        if (size < 0) return std::nullopt;
        std::vector<std::uint8_t> value(static_cast<std::size_t>(size));
        ssize_t got = ::getxattr(path.c_str(), fullName.c_str(), value.data(), value.size());
        if (got >= 0) {
            // The value is trimmed to what was read, since it may have shrunk between the two
            // calls.
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
}

bool setXattr(const fs::path& path, std::string_view name, const std::vector<std::uint8_t>& value) {
    std::string fullName = xattrName(name);
    // Flags 0 create the attribute, or replace an existing value.
    return ::setxattr(path.c_str(), fullName.c_str(), value.data(), value.size(), 0) == 0;
}

bool removeXattr(const fs::path& path, std::string_view name) {
    std::string fullName = xattrName(name);
    return ::removexattr(path.c_str(), fullName.c_str()) == 0;
}

}  // namespace platform::files
