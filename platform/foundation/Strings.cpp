/*
 * Turns the bytes of a strings table into a StringsTable. parse() rejects text that is not UTF-8,
 * drops a leading byte-order mark and hands the rest to StringsParser. The parser walks the text
 * with one cursor (pos_ and line_) and fills the map entry by entry. A parse step that fails
 * stores a message in error_ and returns false back up the call chain; run() then reports it under
 * the entry's first line and carries on at the next line. load() wraps parse() with file reading
 * and logging, so a broken file gives an empty or partial table rather than an error.
 */
#include "platform/foundation/Strings.h"

#include <algorithm>
#include <optional>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Utf8Scan.h"

namespace platform {

namespace {

// Appends one code point as 1 to 4 UTF-8 bytes, chosen by its range. For example, 0xE9 is below
// 0x800, so it becomes 0xC3 (0xC0 | 0xE9 >> 6) and then 0xA9 (0x80 | the low six bits 0x29). The
// only caller passes values up to 0x10FFFF and has already replaced surrogates.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// A single-use cursor over one table's text. text_ is borrowed, so the text must outlive the
// parser.
class StringsParser {
public:
    explicit StringsParser(std::string_view text) : text_(text) {}

    // Parses every entry, reporting problems; returns the entries found.
    void run(std::map<std::string, std::string, std::less<>>& entries, std::vector<std::string>* problems) {
        // Each pass consumes either one entry or one malformed line. An unterminated block comment
        // stops the whole run, because it has swallowed the rest of the text.
        while (true) {
            if (!skipBlanksAndComments()) {
                report(problems, line_, error_);
                return;
            }
            if (atEnd()) return;
            std::size_t startLine = line_;
            std::size_t startPos = pos_;
            std::string key, value;
            if (entry(key, value)) {
                // When a key repeats, the text of its last entry is kept.
                entries[std::move(key)] = std::move(value);
                continue;
            }
            report(problems, startLine, error_);
            resumeAfterLineOf(startPos, startLine);
        }
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }

    // Only advance() counts lines, so any step that may cross a newline must go through it to keep
    // line_ correct.
    void advance() {
        if (text_[pos_] == '\n') ++line_;
        ++pos_;
    }

    // Keeps the message for run() and returns false, so a parsing step can end with return
    // fail(...).
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    static void report(std::vector<std::string>* problems, std::size_t line, const std::string& message) {
        if (problems) problems->push_back("line " + std::to_string(line) + ": " + message);
    }

    // Continues at the line after the one the malformed entry started on (which
    // may be before where the parser stopped: that next line may hold a good entry).
    void resumeAfterLineOf(std::size_t startPos, std::size_t startLine) {
        // startPos is where the key's opening quote was. The search therefore finds the end of
        // that line even when the parser had already moved past it.
        std::size_t newline = text_.find('\n', startPos);
        if (newline == std::string_view::npos) {
            pos_ = text_.size();
            return;
        }
        pos_ = newline + 1;
        line_ = startLine + 1;
    }

    bool skipBlanksAndComments() {
        while (!atEnd()) {
            char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                advance();
            } else if (text_.substr(pos_, 2) == "//") {
                while (!atEnd() && text_[pos_] != '\n') advance();
            } else if (text_.substr(pos_, 2) == "/*") {
                std::size_t close = text_.find("*/", pos_ + 2);
                if (close == std::string_view::npos) {
                    pos_ = text_.size();
                    return fail("unterminated comment");
                }
                while (pos_ < close + 2) advance();
            } else {
                return true;
            }
        }
        return true;
    }

    // Reads either a lone "key"; which maps the key to itself, or "key" = "text"; with blanks and
    // comments allowed between the parts. On failure, key or value may hold a partly read text;
    // run() discards it.
    bool entry(std::string& key, std::string& value) {
        if (!quoted(key)) return false;
        if (!skipBlanksAndComments()) return false;
        if (!atEnd() && text_[pos_] == ';') {
            advance();
            value = key;
            return true;
        }
        if (atEnd() || text_[pos_] != '=') return fail("expected '=' after the key");
        advance();
        if (!skipBlanksAndComments()) return false;
        if (!quoted(value)) return false;
        if (!skipBlanksAndComments()) return false;
        if (atEnd() || text_[pos_] != ';') return fail("expected ';' after the text");
        advance();
        return true;
    }

    // Reads exactly four hex digits at pos_ as one UTF-16 unit; for example, "00e9" gives 0xE9.
    // pos_ moves only on success, so a failed read leaves the cursor on the digits.
    std::optional<char32_t> hexUnit() {
        if (text_.size() - pos_ < 4) return std::nullopt;
        char32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[pos_ + static_cast<std::size_t>(i)];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return std::nullopt;
            unit = unit * 16 + static_cast<char32_t>(digit);
        }
        pos_ += 4;
        return unit;
    }

    bool quoted(std::string& out) {
        if (atEnd() || text_[pos_] != '"') return fail("expected a quoted text");
        advance();
        while (true) {
            // A raw newline inside a quoted text is an error; line breaks must be written as \n.
            if (atEnd() || text_[pos_] == '\n') return fail("unterminated quoted text");
            char c = text_[pos_];
            if (c == '"') {
                advance();
                return true;
            }
            if (c != '\\') {
                out.push_back(c);
                advance();
                continue;
            }
            advance();
            // A backslash as the last character of a line also leaves the text unterminated.
            if (atEnd() || text_[pos_] == '\n') return fail("unterminated quoted text");
            char escaped = text_[pos_];
            advance();
            switch (escaped) {
            case 'n': out.push_back('\n'); break;
            case 't': out.push_back('\t'); break;
            case 'r': out.push_back('\r'); break;
            case 'U':
            case 'u': {
                auto unit = hexUnit();
                if (!unit) return fail("expected four hex digits after \\U");
                char32_t code = *unit;
                // A high half followed directly by \U (uppercase only) and a low half is joined
                // into one code point. For example, D83D then DE00 give 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600. Otherwise pos_ goes back, so the following escape is read on
                // its own.
                if (code >= 0xD800 && code <= 0xDBFF && text_.substr(pos_, 2) == "\\U") {
                    std::size_t save = pos_;
                    pos_ += 2;
                    auto low = hexUnit();
                    if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                        code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
                    } else {
                        pos_ = save;
                    }
                }
                if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;  // an unpaired half
                appendUtf8(out, code);
                break;
            }
            default: out.push_back(escaped); break;  // \" \\ and anything else stand for themselves
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::string error_;
};

}  // namespace

std::optional<StringsTable> StringsTable::parse(std::string_view text, std::vector<std::string>* problems) {
    // Validity is checked over the whole text before parsing, so one bad byte rejects the table,
    // not just one entry.
    if (!isValidUtf8(text)) return std::nullopt;
    // Drops the UTF-8 byte-order mark so that it does not become part of the first key.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    StringsTable table;
    StringsParser(text).run(table.entries_, problems);
    return table;
}

StringsTable StringsTable::load(const std::filesystem::path& path, Log& log) {
    auto bytes = files::readFile(path, maxFileBytes);
    // When readFile gives nothing, an empty table is returned, so localized() shows every key as
    // itself.
    if (!bytes) {
        log.write("Could not read the strings table " + path.string() + "; showing keys instead of texts");
        return {};
    }
    std::vector<std::string> problems;
    auto table = parse(*bytes, &problems);
    if (!table) {
        log.write("The strings table " + path.string() + " is not UTF-8 text; showing keys instead of texts");
        return {};
    }
    for (const auto& problem : problems) {
        log.write("Skipped a malformed entry in the strings table " + path.filename().string() + " at " + problem);
    }
    return std::move(*table);
}

std::string StringsTable::localized(std::string_view key) const {
    auto found = entries_.find(key);
    // Returns a copy in both cases; a missing key is shown as its own text.
    return found != entries_.end() ? found->second : std::string(key);
}

bool StringsTable::contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void StringsTable::set(std::string key, std::string text) { entries_[std::move(key)] = std::move(text); }

}  // namespace platform
