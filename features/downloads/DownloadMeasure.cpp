/*
 * Turns one look at a downloading file into a DownloadPoll and holds the plain rules a session
 * applies to it. measureDownload asks DownloadFiles for the file's blocks and progress attribute,
 * and humanReadableSize and progressPercent shape those for display. recordDownloadGrowth,
 * together with downloadShouldEnd, decides poll by poll when the file has stalled.
 */
#include "features/downloads/DownloadMeasure.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <variant>

#include "platform/system/DownloadFiles.h"

DownloadPoll measureDownload(const platform::system::DownloadFiles& files, const std::string& path) {
    DownloadPoll poll;
    const auto measure = files.measure(path);
    if (const auto* found = std::get_if<platform::system::FileMeasure>(&measure)) {
        // The measure counts 512-byte blocks; halving and rounding up gives 1 KiB blocks, e.g. 3
        // becomes 2.
        poll.blocks = (found->blocks + 1) / 2;
        poll.size = humanReadableSize(found->blocks * 512);
        poll.percent = progressPercent(files.attribute(path, kDownloadProgressAttribute, kDownloadProgressMaxBytes));
    } else {
        // Gone or unreadable: either way there is no download left to watch.
        poll.missing = true;
    }
    return poll;
}

std::string humanReadableSize(uint64_t bytes) {
    static constexpr const char* kUnits[] = {"K", "M", "G", "T", "P", "E"};
    if (bytes < 1024) {
        return std::to_string(bytes) + "B";
    }
    double value = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    char text[32];
    for (;;) {
        // Below 10 units one decimal is shown, rounded up; if rounding reaches 10.0 (9.95 becomes
        // 10.0), it falls through to the whole-number form instead.
        if (value < 10.0) {
            const double tenths = std::ceil(value * 10.0) / 10.0;
            if (tenths < 10.0) {
                std::snprintf(text, sizeof text, "%.1f%sB", tenths, kUnits[unit]);
                return text;
            }
        }
        const double whole = std::ceil(value);
        // A value that rounds up to 1024 moves on to the next unit: 1048575 bytes is 1023.999K,
        // whose ceiling is 1024, so it becomes 0.999M and prints 1.0MB. The last unit takes any
        // size.
        if (whole < 1024.0 || unit + 1 == std::size(kUnits)) {
            std::snprintf(text, sizeof text, "%.0f%sB", whole, kUnits[unit]);
            return text;
        }
        value /= 1024.0;
        ++unit;
    }
}

std::optional<double> progressPercent(const std::optional<std::string>& attribute) {
    if (!attribute || attribute->empty()) {
        return std::nullopt;
    }
    const std::string text(*attribute);  // a copy ends in a terminating zero
    char* end = nullptr;
    const float fraction = std::strtof(text.c_str(), &end);
    // No digits consumed, or an infinite or NaN parse, yields nothing; e.g. "0.25" gives 25 and
    // "1.7" clamps to 100.
    if (end == text.c_str() || !std::isfinite(fraction)) {
        return std::nullopt;
    }
    const double percent = static_cast<double>(fraction) * 100.0;
    if (!std::isfinite(percent)) {
        return std::nullopt;
    }
    return percent < 0.0 ? 0.0 : percent > 100.0 ? 100.0 : percent;
}

void recordDownloadGrowth(uint64_t blocks, uint64_t& previousSize, uint64_t& pollsWithoutGrowth) {
    if (blocks > previousSize) {
        previousSize = blocks;
        pollsWithoutGrowth = pollsWithoutGrowth == std::numeric_limits<uint64_t>::max() ? 2 : 0;
    } else {
        // With a stall limit of 30, the count must pass 30, so 31 polls in a row without growth
        // end the session.
        ++pollsWithoutGrowth;
    }
}
