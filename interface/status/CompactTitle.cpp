/*
 * Makes a short form of the status item's title for a panel that asks for one. While a session
 * runs with time left, the remaining seconds become a few characters in the Appearance pane's
 * format; otherwise the trimmed title is returned. CompactTitleSource keeps the last result and
 * calls compactTitle again only when the button's raw title or the running state changes.
 */
#include "interface/status/CompactTitle.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "core/KorvSession.h"
#include "core/StatusTitleFormat.h"
#include "interface/status/StatusMenu.h"
#include "interface/status/StatusMenuSession.h"
#include "platform/Platform.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/TimeUnits.h"

namespace {

using platform::kSecondsPerHour;
using platform::kSecondsPerMinute;


// Only values below 10 get a leading zero: 5 gives "05", 42 gives "42".
std::string twoDigits(int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The Appearance pane's format and seconds choices, as far as a few characters
// carry them: the units format writes the unit letters in place of the colon,
// and with seconds the last hour counts minutes and seconds.
std::string compactTimeLeft(int64_t seconds, bool withSeconds, bool inUnits, const platform::StringsTable& strings) {
    const int64_t hours = seconds / kSecondsPerHour;
    const int64_t minutes = seconds / kSecondsPerMinute % kSecondsPerMinute;
    const int64_t secs = seconds % kSecondsPerMinute;
    const std::string h = strings.localized("duration_abbrv_hours_h");
    const std::string m = strings.localized("duration_abbrv_minutes_m");
    const std::string s = strings.localized("duration_abbrv_seconds_s");
    // Ten hours or more show only whole hours, so 36000 seconds give "10" and the hours letter.
    if (hours >= 10) return std::to_string(hours) + h;
    if (hours >= 1) return std::to_string(hours) + (inUnits ? h : ":") + twoDigits(minutes);
    // Under an hour with seconds, 125 gives "2:05" or "2m05". In units, a time under a minute
    // skips this and ends as "45" plus the seconds letter.
    if (withSeconds && (minutes > 0 || !inUnits)) return std::to_string(minutes) + (inUnits ? m : ":") + twoDigits(secs);
    if (minutes > 0) return std::to_string(minutes) + (inUnits ? m : "");
    return std::to_string(secs) + s;
}

// Only spaces at both ends are cut. A title of only spaces gives an empty string.
std::string trimmed(const std::string& title) {
    const size_t first = title.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : title.substr(first, title.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string StatusMenu::compactTitle() const {
    if (!statusItem || !statusItem->button()) return {};
    const std::string title = trimmed(statusItem->button()->title());
    if (title.empty() || !sessionIsRunning()) return title;
    std::optional<int64_t> left;
    if (session_.countingDown()) {
        left = session_.countdownRemaining();
    } else if (const std::optional<platform::Date> end = session_.clockSessionEnd()) {
        // Whole seconds, as the title counts them.
        const double until = std::trunc(*end - platform_.clock->now());
        if (std::isfinite(until)) left = static_cast<int64_t>(until);
    }
    // With no known end, or a time already reached, the full title stays.
    if (!left || *left <= 0) return title;
    return compactTimeLeft(*left, showSeconds.get(), titleFormat.get() == StatusTitleFormatUnits, *platform_.strings);
}

std::string CompactTitleSource::operator()() {
    const auto& button = status_->statusItem ? status_->statusItem->button() : nullptr;
    std::pair<std::string, bool> now{button ? button->title() : std::string(), status_->sessionIsRunning()};
    // madeFor_ starts empty, so the first call always builds the title.
    if (madeFor_ != now) {
        made_ = status_->compactTitle();
        madeFor_ = std::move(now);
    }
    return made_;
}
