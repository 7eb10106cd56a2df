#pragma once

#include <map>
#include <string>

// The options record of "start new session" checked: the duration, interval
// and display-sleep texts the session starts with, or the log sentence that
// says why the record is refused. Every value quoted in record (the sentence
// that logs the record) is escaped and cut to its first 100 characters.
struct CheckedScriptOptions {
    std::string record;
    std::string refusal;  // empty when the options are accepted
    std::string duration;
    std::string interval;
    std::string display;  // "YES" or "NO" once accepted
};

CheckedScriptOptions checkScriptOptions(const std::map<std::string, std::string>& options);
