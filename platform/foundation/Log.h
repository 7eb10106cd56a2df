#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The application's system log: fixed English sentences, one per line.
// On the host they go to standard error with a "Korvane: " prefix; the
// simulated host captures them in memory so tests can check what was said
// (and echoes them to standard error as well when KORV_LOG_ECHO=1).
// Writes are thread-safe.
class Log {
public:
    enum class Sink { StandardError, Capture };

    explicit Log(Sink sink);
    // Capture sink that echoes captured lines to standard error when asked.
    Log(Sink sink, bool echo);

    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void write(std::string_view sentence);
    // Writes the sentence only the first time this key is seen ("say it once" facts).
    void writeOnce(std::string_view key, std::string_view sentence);

    // Captured lines, without the prefix (always empty for the standard-error sink).
    std::vector<std::string> lines() const;
    // Whether any captured line contains the given text.
    bool contains(std::string_view text) const;
    // Forgets captured lines and the keys remembered by writeOnce.
    void clear();

    Sink sink() const { return sink_; }

    static constexpr std::string_view prefix = "Korvane: ";

private:
    Sink sink_;
    bool echo_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::set<std::string, std::less<>> onceKeys_;
};

}  // namespace platform
