#include "platform/host/instance/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::host {

namespace {

// Why the folder cannot hold the user's lock, empty when it can: it must be a
// folder itself (not a link to one) of this user that nobody else may write
// to, or another user could take or remove the lock.
std::string unusableBecause(const std::filesystem::path& folder, uid_t user) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return folder.string() + ": " + std::strerror(errno);
    if (S_ISLNK(info.st_mode)) return folder.string() + " is a link";
    if (!S_ISDIR(info.st_mode)) return folder.string() + " is not a folder";
    if (info.st_uid != user) return folder.string() + " belongs to another user";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return folder.string() + " may be written by other users";
    return {};
}

}  // namespace

InstanceLock::Place InstanceLock::placeFor(const files::EnvironmentLookup& env, uid_t user, const Roots& roots) {
    if (const auto runtime = env("XDG_RUNTIME_DIR"); runtime && !runtime->empty() && runtime->front() == '/') {
        if (unusableBecause(*runtime, user).empty()) return {*runtime, {}};
    }
    const std::string id = std::to_string(user);
    if (const auto runtime = roots.userRuntime / id; unusableBecause(runtime, user).empty()) return {runtime, {}};
    const auto own = roots.sharedTemporary / ("korvane-" + id);
    // Made without intermediate folders and with no one else's rights; one
    // that is there already is taken only when it passes the same checks.
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) return {{}, own.string() + ": " + std::strerror(errno)};
    if (auto problem = unusableBecause(own, user); !problem.empty()) return {{}, std::move(problem)};
    return {own, {}};
}

InstanceLock InstanceLock::take(const Place& place) {
    if (place.folder.empty()) return InstanceLock(Outcome::Unavailable, -1, place.problem);
    const std::filesystem::path file = place.folder / kFileName;
    // Not followed through a link: the file is ours, in a folder of ours.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return InstanceLock(Outcome::Unavailable, -1, file.string() + ": " + std::strerror(errno));
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) return InstanceLock(Outcome::Held, fd, {});
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return InstanceLock(Outcome::HeldByOther, -1, {});
    return InstanceLock(Outcome::Unavailable, -1, file.string() + ": " + std::strerror(error));
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : outcome_(other.outcome_), fd_(other.fd_), problem_(std::move(other.problem_)) {
    other.fd_ = -1;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform::host
