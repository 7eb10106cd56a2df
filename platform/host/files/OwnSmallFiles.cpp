#include "platform/host/files/OwnSmallFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/foundation/Files.h"

namespace platform::host {

std::optional<std::string> readOwnFile(const std::filesystem::path& file, std::size_t maxBytes, std::string* problem) {
    const auto refuse = [problem](std::string why) -> std::optional<std::string> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    // Non-blocking: a FIFO in the file's place cannot stall the reader.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        return refuse(errno == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(errno));
    }
    struct stat opened {};
    std::string content;
    std::string why;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        why = "it is not a regular file";
    } else if (static_cast<std::uintmax_t>(opened.st_size) > maxBytes) {
        why = "it is too large";
    } else {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && content.size() + static_cast<std::size_t>(got) <= maxBytes) {
            content.append(buffer, static_cast<std::size_t>(got));
        }
        if (got != 0) why = got < 0 ? std::strerror(errno) : "it is too large";
    }
    ::close(fd);
    if (!why.empty()) return refuse(why);
    return content;
}

bool writeOwnFile(const std::filesystem::path& file, std::string_view text, std::string* problem) {
    if (!files::createDirectories(file.parent_path())) {
        if (problem) *problem = file.parent_path().string() + " cannot be made";
        return false;
    }
    // A file written anew is the user's alone; one replaced would keep its
    // mode, so whatever is in its place goes first (unlink takes a link itself).
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        if (problem) *problem = std::strerror(errno);
        return false;
    }
    return files::writeFileAtomically(file, text, problem);
}

}  // namespace platform::host
