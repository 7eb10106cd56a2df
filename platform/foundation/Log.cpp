#include "platform/foundation/Log.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// One write() per line so lines from several threads or processes don't interleave.
void writeLineToStandardError(std::string_view sentence) {
    std::string line;
    line.reserve(Log::prefix.size() + sentence.size() + 1);
    line.append(Log::prefix).append(sentence).push_back('\n');
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        ssize_t written = ::write(STDERR_FILENO, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;  // nowhere left to report to
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

}  // namespace

Log::Log(Sink sink) : Log(sink, false) {}

Log::Log(Sink sink, bool echo) : sink_(sink), echo_(echo) {}

void Log::write(std::string_view sentence) {
    std::lock_guard lock(mutex_);
    if (sink_ == Sink::StandardError || echo_) writeLineToStandardError(sentence);
    if (sink_ == Sink::Capture) lines_.emplace_back(sentence);
}

void Log::writeOnce(std::string_view key, std::string_view sentence) {
    {
        std::lock_guard lock(mutex_);
        if (!onceKeys_.emplace(key).second) return;
    }
    write(sentence);
}

std::vector<std::string> Log::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Log::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    onceKeys_.clear();
}

}  // namespace platform
