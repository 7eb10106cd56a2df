#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform::host {

// A running process as /proc shows it.
struct ProcessEntry {
    int processIdentifier = 0;
    // The base name of its executable when that can be read (its owner's
    // processes), else the kernel's short command name.
    std::string name;
    std::string executablePath;  // empty when unreadable

    bool operator==(const ProcessEntry&) const = default;
};

// The processes below the proc folder, by process number. Kernel threads and
// processes that have ended but not been reaped have no command line and are
// left out, as is a process that goes while it is read.
std::vector<ProcessEntry> readProcesses(const std::filesystem::path& proc);

}  // namespace platform::host
