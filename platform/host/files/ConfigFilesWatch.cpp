#include "platform/host/files/ConfigFilesWatch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <system_error>

#include "platform/foundation/RunLoop.h"

namespace platform::host {

namespace {

// A folder of the files: every way a file comes, changes or goes. Programs
// write in place, write a temporary and rename it over the file, or link an
// unnamed temporary into place, which is seen only as IN_CREATE.
constexpr std::uint32_t kFolderChanges = IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                         IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;
// The nearest existing parent of a folder not made yet: a folder appearing there.
constexpr std::uint32_t kParentChanges = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;

bool isFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

std::unique_ptr<ConfigFilesWatch> ConfigFilesWatch::start(RunLoop& loop, std::vector<std::filesystem::path> folders,
                                                          std::vector<std::string> names,
                                                          std::function<void()> changed) {
    const int inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify < 0) return nullptr;
    return std::unique_ptr<ConfigFilesWatch>(
        new ConfigFilesWatch(loop, inotify, std::move(folders), std::move(names), std::move(changed)));
}

ConfigFilesWatch::ConfigFilesWatch(RunLoop& loop, int inotify, std::vector<std::filesystem::path> folders,
                                   std::vector<std::string> names, std::function<void()> changed)
    : loop_(loop),
      inotify_(inotify),
      folders_(std::move(folders)),
      names_(std::move(names)),
      changed_(std::move(changed)) {
    arm();
    watch_ = loop_.watch(inotify_, POLLIN, [this](short) { read(); });
}

ConfigFilesWatch::~ConfigFilesWatch() {
    if (watch_ != 0) loop_.unwatch(watch_);
    ::close(inotify_);
}

// Each folder is watched where it is, else at its nearest existing parent.
// A watch added again to the same folder only widens what it reports, so
// arming again after a folder came or went keeps every watch still needed.
void ConfigFilesWatch::arm() {
    waiting_ = false;
    for (const std::filesystem::path& folder : folders_) {
        std::filesystem::path existing = folder;
        while (!isFolder(existing) && existing.has_relative_path()) existing = existing.parent_path();
        const bool present = existing == folder;
        waiting_ = waiting_ || !present;
        inotify_add_watch(inotify_, existing.c_str(), present ? kFolderChanges : kParentChanges);
    }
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
    if (foldersChanged) arm();
    // Armed first: a file written while the folder was being watched anew is read below.
    if (ours || foldersChanged) changed_();
}

}  // namespace platform::host
