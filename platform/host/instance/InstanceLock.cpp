#include "platform/host/instance/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/foundation/Files.h"

namespace platform::host {

InstanceLock InstanceLock::take(const std::filesystem::path& preferencesFolder) {
    if (preferencesFolder.empty()) {
        return InstanceLock(Outcome::Unavailable, -1,
                            "no folder for the preferences (neither XDG_CONFIG_HOME nor HOME is an absolute path)");
    }
    if (!files::createDirectories(preferencesFolder)) {
        return InstanceLock(Outcome::Unavailable, -1, preferencesFolder.string() + " cannot be made");
    }
    const std::filesystem::path file = preferencesFolder / kFileName;
    // Not followed through a link: the file is ours, beside our store.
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
