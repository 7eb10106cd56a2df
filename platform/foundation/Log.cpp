/*
 * Escapes text for the log and writes it. escaped walks a text one UTF-8 sequence at a time: it
 * copies printable sequences, turns control characters and invalid bytes into escapes, and cuts at
 * a character limit. Log::write escapes each sentence while keeping its lines, then, under the
 * mutex, writes it to standard error, captures it, or both when echo is set. writeOnce filters by
 * key before writing.
 */
#include "platform/foundation/Log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/foundation/LogText.h"
#include "platform/foundation/Utf8Scan.h"

namespace platform {

namespace {

bool isControl(char32_t scalar) { return scalar < 0x20 || (scalar >= 0x7F && scalar < 0xA0); }

void appendEscape(std::string& out, char32_t scalar) {
    switch (scalar) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    char code[12];
    std::snprintf(code, sizeof code, scalar < 0x100 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(scalar));
    out += code;
}

// The text with its control characters and stray bytes escaped; line breaks
// (and tabs) are kept when keepLines, a line break then followed by a tab.
std::string escaped(std::string_view text, bool keepLines, std::size_t limit) {
    std::string out;
    out.reserve(text.size());
    std::size_t characters = 0;
    while (!text.empty()) {
        // Each code point or stray byte counts as one. Only when a character is still left at the
        // limit does the output end in an ellipsis: "abcdef" with limit 3 gives "abc…", while
        // "abc" stays "abc".
        if (characters++ == limit) {
            out += "\u2026";
            break;
        }
        char32_t scalar = 0;
        const std::size_t length = utf8SequenceAt(text, &scalar);
        // A length of 0 means no valid sequence starts here. Only that one byte is escaped, so the
        // scan picks up again at the next byte.
        if (length == 0) {
            appendEscape(out, static_cast<unsigned char>(text.front()));
            text.remove_prefix(1);
            continue;
        }
        if (keepLines && (scalar == '\n' || scalar == '\t')) {
            out += scalar == '\n' ? "\n\t" : "\t";
        } else if (isControl(scalar)) {
            appendEscape(out, scalar);
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

// One write() per line so lines from several threads or processes don't interleave.
void writeLineToStandardError(std::string_view sentence) {
    std::string line;
    line.reserve(Log::prefix.size() + sentence.size() + 1);
    line.append(Log::prefix).append(sentence).push_back('\n');
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        // write() may take only part of the line. The loop goes on from where it stopped, retries
        // on EINTR and gives up on any other error.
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

std::string escapedForLog(std::string_view text, std::size_t limit) { return escaped(text, false, limit); }

void Log::write(std::string_view sentence) {
    // Escaping happens before the lock is taken, so only the output itself is serialised.
    const std::string line = escaped(sentence, true, std::string_view::npos);
    std::lock_guard lock(mutex_);
    // With the Capture sink and echo set, a line goes both to standard error and to the captured
    // lines.
    if (sink_ == Sink::StandardError || echo_) writeLineToStandardError(line);
    if (sink_ == Sink::Capture) lines_.push_back(line);
}

void Log::writeOnce(std::string_view key, std::string_view sentence) {
    {
        std::lock_guard lock(mutex_);
        // An already-seen key returns without writing. The lock is released before write(), which
        // takes the same non-recursive mutex again.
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
