/*
 * Turns /proc/stat into four wrapped counters per processor and counts the online processors from
 * the kernel's range list. ticks() calls readStatistics(), which reuses one open descriptor and
 * one buffer, reading from offset 0 with pread until the processor lines are complete, and then
 * hands the text to parseProcessorTicks(). The parser keeps only cpuN lines, folds the kernel's
 * leading seven fields into user, system, idle and nice, and fails as a whole on a malformed
 * processor line. fd_ and buffer_ are mutable state shared by every ticks() call on one object.
 */
#include "platform/host/HostProcessorLoad.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "platform/host/SmallFiles.h"

namespace platform::host {

namespace {

// The processor lines come first; no machine needs more than this to hold them all.
constexpr std::size_t kMaxStatisticsBytes = 4u << 20;

// Skips leading spaces, parses one unsigned decimal and advances text past it. The end of the line
// or a non-digit gives nullopt, as does a value beyond 64 bits, which from_chars reports as an
// error.
std::optional<std::uint64_t> nextNumber(std::string_view& text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{}) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

// Whether the text holds a complete line after the processor lines.
bool pastProcessorLines(std::string_view text) {
    // Only the line ending at the final newline is checked, because text after that newline may be
    // a partial line. Example: "cpu0 1 2\nintr 5\nct" checks the line starting "intr", so it is
    // past; "cpu0 1 2\ncpu1 3 4\n" is not.
    const auto lastBreak = text.rfind('\n');
    if (lastBreak == std::string_view::npos) {
        return false;
    }
    // A newline at position 0 has no line before it; the guard keeps lastBreak - 1 from wrapping.
    const auto previousBreak = lastBreak == 0 ? std::string_view::npos : text.rfind('\n', lastBreak - 1);
    const auto lastCompleteLine = text.substr(previousBreak == std::string_view::npos ? 0 : previousBreak + 1);
    return !lastCompleteLine.starts_with("cpu");
}

// Counters wrap at 2^32 like the four-counter form the readers expect.
std::uint32_t wrap(std::uint64_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// count_ stays nullopt when the online file is missing or malformed, and it is never read again.
HostProcessorLoad::HostProcessorLoad(std::filesystem::path root) : statPath_(under(root, "/proc/stat")) {
    if (const auto online = readTrimmed(under(root, "/sys/devices/system/cpu/online"))) {
        count_ = countProcessorList(*online);
    }
}

HostProcessorLoad::~HostProcessorLoad() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Opens and closes at once; the descriptor that is kept is opened lazily by readStatistics().
bool HostProcessorLoad::available(const std::filesystem::path& root) {
    const int fd = ::open(under(root, "/proc/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

// Reads from the start until the processor lines are complete, into buffer_.
bool HostProcessorLoad::readStatistics() const {
    // The descriptor is opened on first use and kept; a read error closes it so that the next call
    // reopens it.
    if (fd_ < 0) {
        fd_ = ::open(statPath_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            return false;
        }
    }
    // The buffer starts at 16 KiB and doubles each time it fills, up to kMaxStatisticsBytes;
    // reaching that cap fails the reading instead of parsing a cut text.
    if (buffer_.size() < 16384) {
        buffer_.resize(16384);
    }
    std::size_t filled = 0;
    for (;;) {
        if (filled == buffer_.size()) {
            if (buffer_.size() >= kMaxStatisticsBytes) {
                return false;
            }
            buffer_.resize(buffer_.size() * 2);
        }
        // pread at offset filled reads from the start on each call without seeking, so the kept
        // descriptor needs no rewind between readings.
        const ssize_t got = ::pread(fd_, buffer_.data() + filled, buffer_.size() - filled, static_cast<off_t>(filled));
        if (got < 0) {
            // An interrupted read is retried without changing filled.
            if (errno == EINTR) {
                continue;
            }
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        filled += static_cast<std::size_t>(got);
        // End of file also ends the loop; filled already includes the bytes of the last read.
        if (got == 0) {
            break;
        }
        // Stopping here leaves the rest of the file unread, since the parser needs only the
        // processor lines.
        if (pastProcessorLines(std::string_view(buffer_.data(), filled))) {
            break;
        }
    }
    // The buffer shrinks to the bytes read so parsing sees no stale tail; the next call grows it
    // back to 16 KiB.
    buffer_.resize(filled);
    return true;
}

std::optional<std::vector<system::ProcessorTicks>> HostProcessorLoad::ticks() const {
    if (!readStatistics()) {
        return std::nullopt;
    }
    return parseProcessorTicks(buffer_);
}

std::optional<std::vector<system::ProcessorTicks>> parseProcessorTicks(std::string_view statistics) {
    std::vector<system::ProcessorTicks> processors;
    while (!statistics.empty()) {
        const auto end = statistics.find('\n');
        std::string_view line = statistics.substr(0, end);
        // A last line without a newline is consumed whole.
        statistics.remove_prefix(end == std::string_view::npos ? statistics.size() : end + 1);
        // "cpu " is the machine's total; "cpuN" one processor.
        if (!line.starts_with("cpu") || line.size() < 4 || line[3] < '0' || line[3] > '9') {
            continue;
        }
        line.remove_prefix(3);
        // A "cpu" line followed by a digit is a processor line, so a parse failure here or below
        // fails the whole text, not just that line. Example: "cpu7x 1" parses 7, then fails on
        // "x".
        if (!nextNumber(line)) {  // the processor's number
            return std::nullopt;
        }
        // user nice system idle iowait irq softirq steal ...; kernels before 2.6 stop after idle.
        std::uint64_t fields[7] = {};
        int read = 0;
        for (; read < 7; ++read) {
            const auto value = nextNumber(line);
            if (!value) {
                break;
            }
            fields[read] = *value;
        }
        // At least user, nice, system and idle are needed; missing later fields stay 0. Example:
        // "cpu0 10 2 5 100" gives user 10, nice 2, system 5, idle 100.
        if (read < 4) {
            return std::nullopt;
        }
        const auto [user, nice, kernel, idle, iowait, irq, softirq] = fields;
        // Order is user, system, idle, nice; fields after softirq are never read. Example: system
        // 5, irq 1 and softirq 2 give 8; idle 100 and iowait 3 give 103.
        processors.push_back({wrap(user), wrap(kernel + irq + softirq), wrap(idle + iowait), wrap(nice)});
    }
    // A text with only the total line, or none, gives nullopt.
    if (processors.empty()) {
        return std::nullopt;
    }
    return processors;
}

// Each comma-separated item is one number or a first-last range, and the count is the sum of the
// range lengths. Example: "0-3,6,8-9" gives 4 + 1 + 2 = 7.
std::optional<std::uint32_t> countProcessorList(std::string_view list) {
    list = trim(list);
    if (list.empty()) {
        return std::nullopt;
    }
    std::uint32_t count = 0;
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view range = list.substr(0, comma);
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
        const auto dash = range.find('-');
        const auto first = parseInteger(range.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : parseInteger(range.substr(dash + 1));
        // A negative number, a reversed range or an item that does not parse fails the whole list
        // rather than being skipped.
        if (!first || !last || *first < 0 || *last < *first) {
            return std::nullopt;
        }
        count += static_cast<std::uint32_t>(*last - *first + 1);
    }
    return count;
}

}  // namespace platform::host
