#include "platform/host/apps/ProcessTable.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

#include "platform/host/SmallFiles.h"

namespace platform::host {

namespace {

// Whether the file has at least one byte: a command line of a live user process.
bool hasContent(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char byte = 0;
    const ssize_t got = ::read(fd, &byte, 1);
    ::close(fd);
    return got == 1;
}

// The program file, or "/memfd:..." for one run from an anonymous memory file.
std::string executableOf(const std::filesystem::path& folder) {
    std::error_code unreadable;
    std::string target = std::filesystem::read_symlink(folder / "exe", unreadable).string();
    if (unreadable) return {};
    // The kernel marks a replaced executable so.
    constexpr std::string_view kDeleted = " (deleted)";
    if (target.ends_with(kDeleted)) target.resize(target.size() - kDeleted.size());
    return target;
}

// The base name of the command line's first word.
std::string firstArgumentName(const std::filesystem::path& cmdline) {
    const int fd = ::open(cmdline.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char text[4096];
    const ssize_t got = ::read(fd, text, sizeof text);
    ::close(fd);
    if (got <= 0) return {};
    const std::string first(text, strnlen(text, static_cast<size_t>(got)));
    return std::filesystem::path(first).filename().string();
}

}  // namespace

std::vector<ProcessEntry> readProcesses(const std::filesystem::path& proc) {
    std::vector<ProcessEntry> processes;
    std::error_code unreadable;
    // Stepped without exceptions: a folder that changes while it is read must not throw into the run loop.
    for (std::filesystem::directory_iterator entry(proc, unreadable), end; !unreadable && entry != end;
         entry.increment(unreadable)) {
        const std::string number = entry->path().filename().string();
        int pid = 0;
        const auto [parsed, error] = std::from_chars(number.data(), number.data() + number.size(), pid);
        if (error != std::errc() || parsed != number.data() + number.size() || pid <= 0) continue;
        if (!hasContent(entry->path() / "cmdline")) continue;
        ProcessEntry process{pid, {}, executableOf(entry->path())};
        // A program run from an anonymous memory file has no file to name it,
        // and the kernel names its command after that file: it goes by the
        // name it was started with.
        if (process.executablePath.starts_with("/memfd:")) {
            process.executablePath.clear();
            process.name = firstArgumentName(entry->path() / "cmdline");
        } else {
            process.name = std::filesystem::path(process.executablePath).filename().string();
        }
        if (process.name.empty()) process.name = readTrimmed(entry->path() / "comm", 64).value_or("");
        if (!process.name.empty()) processes.push_back(std::move(process));
    }
    std::sort(processes.begin(), processes.end(),
              [](const ProcessEntry& a, const ProcessEntry& b) { return a.processIdentifier < b.processIdentifier; });
    return processes;
}

}  // namespace platform::host
