/*
 * Reads and writes the numbers file. readOwnFile loads the whole file only when it is a regular
 * file owned by the effective user, reached without a link and at most kLargestFile bytes long.
 * readKeptNumbers then wants a "bus" line, a "server" line and one nonzero decimal number per
 * further line, and rejects the whole file on any deviation. keepNumbers writes that same form
 * atomically, or removes the file when there are no numbers, so an empty list reads back as
 * nullopt.
 */
#include "platform/host/notifications/KeptNumbers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

#include "platform/foundation/Files.h"

namespace platform::host {

namespace {

constexpr std::size_t kLargestFile = 64 * 1024;

std::optional<std::string> readOwnFile(const std::filesystem::path& file) {
    // O_NOFOLLOW makes open fail on a symbolic link; O_NONBLOCK keeps open from blocking on a FIFO
    // put in the file's place.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    std::optional<std::string> text;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        static_cast<std::size_t>(status.st_size) <= kLargestFile) {
        std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t read = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (read < 0 && errno == EINTR) continue;
            if (read <= 0) break;
            got += static_cast<std::size_t>(read);
        }
        // A short read, such as from a file that shrank after fstat, leaves text as nullopt rather
        // than a cut-off text.
        if (got == bytes.size()) text = std::move(bytes);
    }
    ::close(fd);
    return text;
}

// "KEY VALUE" with a value of at least one character and no blank.
std::optional<std::string> valueOf(const std::string& line, std::string_view key) {
    // With key "bus", "bus abc" gives "abc", while "bus", "bus " and "busx abc" give nullopt.
    if (!line.starts_with(key) || line.size() <= key.size() + 1 || line[key.size()] != ' ') return std::nullopt;
    std::string value = line.substr(key.size() + 1);
    if (value.find_first_of(" \t") != std::string::npos) return std::nullopt;
    return value;
}

}  // namespace

std::optional<KeptNumbers> readKeptNumbers(const std::filesystem::path& file) {
    const auto text = readOwnFile(file);
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    std::string busLine, serverLine;
    std::getline(lines, busLine);
    std::getline(lines, serverLine);
    KeptNumbers kept;
    const auto bus = valueOf(busLine, "bus");
    const auto server = valueOf(serverLine, "server");
    if (!bus || !server) return std::nullopt;
    kept.bus = *bus;
    kept.server = *server;
    for (std::string line; std::getline(lines, line);) {
        std::uint32_t number = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
        // An empty line, "12x", "0" or a value above 4294967295 (from_chars reports it out of
        // range) rejects the whole file.
        if (error != std::errc() || end != line.data() + line.size() || number == 0) return std::nullopt;
        kept.numbers.push_back(number);
    }
    return kept;
}

bool keepNumbers(const std::filesystem::path& file, const KeptNumbers& kept, std::string* problem) {
    if (kept.numbers.empty()) {
        // ENOENT counts as success, since no file already reads as no numbers.
        if (::unlink(file.c_str()) == 0 || errno == ENOENT) return true;
        if (problem) *problem = std::strerror(errno);
        return false;
    }
    std::string text = "bus " + kept.bus + "\nserver " + kept.server + "\n";
    for (const std::uint32_t number : kept.numbers) text += std::to_string(number) + "\n";
    return files::writeFileAtomically(file, text, problem);
}

}  // namespace platform::host
