#include "platform/host/instance/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/foundation/Files.h"

namespace platform::host {

std::filesystem::path InstanceLock::folderFrom(const files::EnvironmentLookup& env) {
    if (const auto runtime = env("XDG_RUNTIME_DIR"); runtime && !runtime->empty() && runtime->front() == '/') {
        return *runtime;
    }
    return files::applicationSupportFolder(env);
}

InstanceLock InstanceLock::take(const std::filesystem::path& folder) {
    if (folder.empty()) return InstanceLock(Outcome::Unavailable, -1, "no runtime or preferences folder is known");
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / kFileName;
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
