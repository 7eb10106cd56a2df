#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::system {
class DownloadFiles;
}

// One poll of a watched download, made off the main thread.
struct DownloadPoll {
    uint64_t generation = 0;  // the session it was asked for
    bool missing = false;     // the file is gone
    uint64_t blocks = 0;      // disk usage in 1 KiB blocks
    std::string size;         // the disk usage for people, e.g. "12KB"
    std::optional<double> percent;  // the download's progress, 0 to 100, when the file tells it
};

// The extended attribute where a downloading program records its progress
// (a fraction from 0 to 1 as text), and the most of it that is read.
inline constexpr const char* kDownloadProgressAttribute = "user.com.apple.progress.fractionCompleted";
inline constexpr std::size_t kDownloadProgressMaxBytes = 64;

// Measures the file: its 1 KiB blocks, its size for people and its progress.
DownloadPoll measureDownload(const platform::system::DownloadFiles& files, const std::string& path);

// Disk usage in bytes as people read it: whole units from 10 up, one decimal
// below, rounded up, with the unit letter and "B" (0B, 4.0KB, 12KB, 1.5MB).
std::string humanReadableSize(uint64_t bytes);

// The progress attribute's text as a percent: only a finite number counts,
// clamped to 0..100; nullopt for no attribute or no number.
std::optional<double> progressPercent(const std::optional<std::string>& attribute);

// The growth rule of one poll: a larger size is remembered and restarts the
// count (at 2 on the very first poll, whose count is all bits set); any other
// poll adds one (the first such poll wraps to 0).
void recordDownloadGrowth(uint64_t blocks, uint64_t& previousSize, uint64_t& pollsWithoutGrowth);

inline bool downloadShouldEnd(uint64_t pollsWithoutGrowth, uint64_t timeout, bool missing) {
    return missing || pollsWithoutGrowth > timeout;
}
