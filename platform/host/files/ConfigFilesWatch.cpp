#include "platform/host/files/ConfigFilesWatch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <system_error>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

namespace platform::host {

namespace {

// A folder of the files: every way a file comes, changes or goes. Programs
// write in place, write a temporary and rename it over the file, or link an
// unnamed temporary into place, which is seen only as IN_CREATE.
constexpr std::uint32_t kFolderChanges = IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                         IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;
// The nearest existing parent of a folder not made yet: a folder appearing there.
constexpr std::uint32_t kParentChanges = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;

constexpr const char* kNoWatch =
    "The desktop's settings files cannot be watched (the system's limit of file watches is reached): "
    "they are looked at every 2 seconds instead";

bool isFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

std::unique_ptr<ConfigFilesWatch> ConfigFilesWatch::start(RunLoop& loop, Log& log,
                                                          std::vector<std::filesystem::path> folders,
                                                          std::vector<std::string> names,
                                                          std::function<void()> changed) {
    return std::unique_ptr<ConfigFilesWatch>(
        new ConfigFilesWatch(loop, log, std::move(folders), std::move(names), std::move(changed)));
}

ConfigFilesWatch::ConfigFilesWatch(RunLoop& loop, Log& log, std::vector<std::filesystem::path> folders,
                                   std::vector<std::string> names, std::function<void()> changed)
    : loop_(loop), log_(log), folders_(std::move(folders)), names_(std::move(names)), changed_(std::move(changed)) {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0) watch_ = loop_.watch(inotify_, POLLIN, [this](short) { read(); });
    if (inotify_ < 0 || !arm()) lookInstead();
}

ConfigFilesWatch::~ConfigFilesWatch() {
    if (looking_) looking_->invalidate();
    if (watch_ != 0) loop_.unwatch(watch_);
    if (inotify_ >= 0) ::close(inotify_);
}

void ConfigFilesWatch::setFolders(std::vector<std::filesystem::path> folders) {
    setFiles(std::move(folders), names_);
}

void ConfigFilesWatch::setFiles(std::vector<std::filesystem::path> folders, std::vector<std::string> names) {
    folders_ = std::move(folders);
    names_ = std::move(names);
    if (inotify_ >= 0 && !arm()) lookInstead();
    if (looking_) lastStamps_ = stamps();
}

// Each folder is watched where it is, else at its nearest existing parent.
// A watch added again to the same folder only widens what it reports, so
// arming again after a folder came or went keeps every watch still needed.
// False when the system refuses a watch.
bool ConfigFilesWatch::arm() {
    waiting_ = false;
    for (const std::filesystem::path& folder : folders_) {
        std::filesystem::path existing = folder;
        while (!isFolder(existing) && existing.has_relative_path()) existing = existing.parent_path();
        const bool present = existing == folder;
        waiting_ = waiting_ || !present;
        const int watched = inotify_add_watch(inotify_, existing.c_str(), present ? kFolderChanges : kParentChanges);
        if (watched < 0) return false;
    }
    return true;
}

void ConfigFilesWatch::read() {
    alignas(inotify_event) std::array<char, 4096> buffer{};
    bool ours = false;
    bool foldersChanged = false;
    ssize_t length = 0;
    while ((length = ::read(inotify_, buffer.data(), buffer.size())) > 0) {
        for (ssize_t at = 0; at < length;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const std::string_view name = event.len > 0 ? std::string_view(buffer.data() + at + sizeof event) : "";
            // A watched folder gone, or one waited for made: watch anew.
            if ((event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW)) != 0 ||
                (waiting_ && (event.mask & IN_ISDIR) != 0 && (event.mask & (IN_CREATE | IN_MOVED_TO)) != 0)) {
                foldersChanged = true;
            }
            ours = ours || std::find(names_.begin(), names_.end(), name) != names_.end();
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    if (foldersChanged && !arm()) {
        lookInstead();
    }
    // Armed first: a file written while the folder was being watched anew is read below.
    if (ours || foldersChanged) changed_();
}

// Without inotify (or with only some of the folders watched) the files'
// stamps are compared every few seconds: what changed in between is told as
// one change.
void ConfigFilesWatch::lookInstead() {
    if (looking_) return;
    log_.writeOnce("files.config-watch", kNoWatch);
    lastStamps_ = stamps();
    looking_ = loop_.scheduleTimer(
        kLookEvery, true,
        [this](Timer&) {
            auto now = stamps();
            if (now == lastStamps_) return;
            lastStamps_ = std::move(now);
            changed_();
        },
        {}, RunLoopModes::Common);
}

// What tells one version of each file from another: its inode, size and
// times of change.
std::vector<ConfigFilesWatch::Stamp> ConfigFilesWatch::stamps() const {
    std::vector<Stamp> all;
    const auto nanoseconds = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
    for (const auto& folder : folders_) {
        for (const auto& name : names_) {
            struct stat status {};
            if (::stat((folder / name).c_str(), &status) != 0) {
                all.emplace_back();
                continue;
            }
            all.push_back({true, status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim),
                           nanoseconds(status.st_ctim)});
        }
    }
    return all;
}

}  // namespace platform::host
