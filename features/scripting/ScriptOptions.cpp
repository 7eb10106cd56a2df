/*
 * Checks the options record of "start new session" before any value is used and logs the whole
 * record in every case. Each pair is escaped into the log sentence first. After that the size
 * limit is applied, then the duration and interval must be digits and the display text must name a
 * boolean. The first failing check fills the refusal and returns; only a record that passes every
 * check gets a display value.
 */
#include "features/scripting/ScriptOptions.h"

#include <string_view>

#include "platform/foundation/LogText.h"
#include "platform/system/ScriptOptionLimits.h"

namespace {

constexpr std::size_t kQuotedCharacters = 100;

// An empty text counts as digits, so a duration or interval that is left out passes as an empty
// text.
bool onlyDigits(std::string_view text) { return text.find_first_not_of("0123456789") == std::string_view::npos; }

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string option(const std::map<std::string, std::string>& options, const std::string& key) {
    const auto found = options.find(key);
    return found == options.end() ? std::string() : found->second;
}

}  // namespace

CheckedScriptOptions checkScriptOptions(const std::map<std::string, std::string>& options) {
    CheckedScriptOptions checked;
    bool oversized = false;
    // Every pair is measured before any value is read, so one oversized value refuses the whole
    // record.
    for (const auto& [key, value] : options) {
        checked.record += (checked.record.empty() ? "" : ", ") + platform::escapedForLog(key, kQuotedCharacters) +
                          " = " + platform::escapedForLog(value, kQuotedCharacters);
        oversized = oversized || key.size() > platform::system::kScriptOptionLimit ||
                    value.size() > platform::system::kScriptOptionLimit;
    }
    checked.record = "{" + checked.record + "}";
    // No duration, interval or answer needs more than a few characters; a
    // longer value is refused before anything reads it.
    if (oversized) {
        checked.refusal = "option passed is too long";
        return checked;
    }
    checked.duration = option(options, "duration");
    checked.interval = option(options, "interval");
    const std::string display = option(options, "displaySleepAllowed");
    // A minus sign or a decimal point fails here, so "-5" and "1.5" are refused.
    if (!onlyDigits(checked.duration)) {
        checked.refusal = "duration passed is not an integer";
        return checked;
    }
    if (!onlyDigits(checked.interval)) {
        checked.refusal = "interval passed is not an integer";
        return checked;
    }
    // This is a case-sensitive substring test, and "yes" wins over "no": "nope" gives NO, "yes or
    // no" gives YES, and "True" alone is refused. A missing displaySleepAllowed option is empty,
    // so it is refused as well.
    const bool saysYes = contains(display, "true") || contains(display, "yes");
    const bool saysNo = contains(display, "false") || contains(display, "no");
    if (!saysYes && !saysNo) {
        checked.refusal = "displaysleep passed is not a bool";
        return checked;
    }
    checked.display = saysYes ? "YES" : "NO";
    return checked;
}
