#include "platform/host/instance/InstanceLock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace platform::host {

namespace {

// Unusable: the lock file is a symbolic link, which is never followed (another
// place's lock would let a second Korvane run on this store), or no file at all
// (a folder: no lock there, and the next start would find none either): the
// start stops, as for a lock another Korvane holds.
enum class Attempt { Held, HeldByOther, Failed, Unusable };

struct LockAttempt {
    Attempt result = Attempt::Failed;
    int fd = -1;
    std::string problem;
};

LockAttempt notALockFile(const std::filesystem::path& file) {
    return {Attempt::Unusable, -1,
            file.string() + " is not a file (a folder?), so no lock can be held on it: remove it"};
}

// Locks the lock file in folder (made when missing). Not followed through a
// link: the file is ours, in our folder.
LockAttempt lockIn(const std::filesystem::path& folder) {
    if (!files::createDirectories(folder)) return {Attempt::Failed, -1, folder.string() + " cannot be made"};
    const std::filesystem::path file = folder / InstanceLock::kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    const int openError = errno;
    if (fd < 0 && openError == ELOOP) {
        return {Attempt::Unusable, -1,
                file.string() + " is a symbolic link, which Korvane does not follow to its lock: remove the link"};
    }
    if (fd < 0 && openError == EISDIR) return notALockFile(file);
    if (fd < 0 && (openError == EROFS || openError == EACCES || openError == EPERM)) {
        // A folder we may not write in: a lock needs only a file to be held on.
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) return {Attempt::Failed, -1, file.string() + ": " + std::strerror(openError)};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return notALockFile(file);
    }
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) return {Attempt::Held, fd, {}};
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return {Attempt::HeldByOther, -1, {}};
    return {Attempt::Failed, -1, file.string() + ": " + std::strerror(error)};
}

bool sameFile(int fd, const std::filesystem::path& path) {
    struct stat held {};
    struct stat there {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
           held.st_ino == there.st_ino;
}

}  // namespace

InstanceLock InstanceLock::take(const std::filesystem::path& preferencesFolder,
                                const std::filesystem::path& runtimeFolder) {
    LockAttempt beside = preferencesFolder.empty()
                             ? LockAttempt{Attempt::Failed, -1,
                                           "no folder for the preferences (neither XDG_CONFIG_HOME nor HOME is an "
                                           "absolute path)"}
                             : lockIn(preferencesFolder);
    if (beside.result == Attempt::HeldByOther) return InstanceLock(Outcome::HeldByOther, {}, -1, -1, {});
    if (beside.result == Attempt::Unusable) return InstanceLock(Outcome::Unavailable, {}, -1, -1, beside.problem);
    LockAttempt runtime;
    // The runtime folder is the system's, made at login: never made here.
    if (!runtimeFolder.empty() && files::isDirectory(runtimeFolder)) runtime = lockIn(runtimeFolder);
    if (runtime.result == Attempt::HeldByOther || runtime.result == Attempt::Unusable) {
        if (beside.fd >= 0) ::close(beside.fd);
        if (runtime.result == Attempt::Unusable) return InstanceLock(Outcome::Unavailable, {}, -1, -1, runtime.problem);
        return InstanceLock(Outcome::HeldByOther, {}, -1, -1, {});
    }
    if (beside.result == Attempt::Failed && runtime.result == Attempt::Failed) {
        return InstanceLock(Outcome::Unavailable, {}, -1, -1, beside.problem);
    }
    return InstanceLock(Outcome::Held, preferencesFolder, beside.fd, runtime.fd, {});
}

InstanceLock InstanceLock::takeWhenLetGo(const std::filesystem::path& preferencesFolder,
                                         const std::filesystem::path& runtimeFolder, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        InstanceLock lock = take(preferencesFolder, runtimeFolder);
        if (lock.outcome() != Outcome::HeldByOther || std::chrono::steady_clock::now() >= end) return lock;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool InstanceLock::followPreferencesFolder(std::string* problem) {
    if (folder_.empty()) return true;
    if (folderLock_ >= 0 && sameFile(folderLock_, folder_ / kFileName)) return true;
    LockAttempt there = lockIn(folder_);
    if (there.result == Attempt::Held) {
        if (folderLock_ >= 0) ::close(folderLock_);
        folderLock_ = there.fd;
        return true;
    }
    if (there.result == Attempt::HeldByOther) {
        if (problem) *problem = "another Korvane keeps its preferences in " + folder_.string() + " now";
        return false;
    }
    if (there.result == Attempt::Unusable) {
        if (problem) *problem = there.problem;
        return false;
    }
    // No lock can be made there (a folder we may not write in): the runtime
    // folder's lock still keeps a second Korvane out.
    if (runtimeLock_ >= 0) return true;
    if (problem) *problem = there.problem;
    return false;
}

void InstanceLock::followFolderMoves(RunLoop& loop, Log& log) {
    if (folder_.empty() || folderWatch_ >= 0) return;
    folderWatch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (folderWatch_ < 0) return;
    watchFolder();
    loop.watch(folderWatch_, POLLIN, [this, &loop, &log](short) { folderMoved(loop, log); });
}

void InstanceLock::watchFolder() {
    // A folder removed while the lock file is open in it sends no notice of
    // its own end (the open file keeps it), only its lock file's removal.
    inotify_add_watch(folderWatch_, folder_.c_str(),
                      IN_MOVE_SELF | IN_DELETE_SELF | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR);
}

void InstanceLock::folderMoved(RunLoop& loop, Log& log) {
    alignas(inotify_event) char buffer[4096];
    bool gone = false;
    ssize_t length = 0;
    while ((length = ::read(folderWatch_, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const bool lockFileGone = (event->mask & (IN_DELETE | IN_MOVED_FROM)) != 0 && event->len > 0 &&
                                      std::strcmp(event->name, kFileName) == 0;
            gone = gone || lockFileGone || (event->mask & (IN_MOVE_SELF | IN_DELETE_SELF)) != 0;
            // The watch of a moved folder would follow it to where it went.
            if (event->mask & IN_MOVE_SELF) inotify_rm_watch(folderWatch_, event->wd);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (!gone || followSoon_) return;
    // A removal takes the folder's files one by one, then the folder: the
    // lock is taken again once it is done, not in the folder being emptied.
    followSoon_ = loop.performAfterDelay(
        kSettleSeconds,
        [this, &log] {
            followSoon_ = 0;
            followMovedFolder(log);
        },
        RunLoopModes::Common);
}

void InstanceLock::followMovedFolder(Log& log) {
    // The old folder's own end comes once its lock file is let go: the lock
    // is where it should be by then.
    if (folderLock_ >= 0 && sameFile(folderLock_, folder_ / kFileName)) return;
    std::string problem;
    if (followPreferencesFolder(&problem)) {
        log.write("The preferences folder was moved or removed; Korvane keeps its lock in " + folder_.string());
    } else {
        log.write("The preferences folder was moved or removed and its lock cannot be taken again: " + problem);
    }
    watchFolder();
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : outcome_(other.outcome_),
      folder_(std::move(other.folder_)),
      folderLock_(other.folderLock_),
      runtimeLock_(other.runtimeLock_),
      problem_(std::move(other.problem_)),
      folderWatch_(other.folderWatch_) {
    other.folderWatch_ = -1;
    other.folderLock_ = -1;
    other.runtimeLock_ = -1;
}

InstanceLock::~InstanceLock() {
    if (folderWatch_ >= 0) ::close(folderWatch_);
    if (folderLock_ >= 0) ::close(folderLock_);
    if (runtimeLock_ >= 0) ::close(runtimeLock_);
}

}  // namespace platform::host
