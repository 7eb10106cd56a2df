#include "interface/status/CompactTitle.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "app/AppDelegate.h"
#include "app/KorvSession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/TimeUnits.h"

namespace {

using platform::kSecondsPerHour;
using platform::kSecondsPerMinute;


std::string compactTimeLeft(int64_t seconds, const std::string& secondsUnit) {
    if (seconds >= 10 * kSecondsPerHour) return std::to_string(seconds / kSecondsPerHour) + "h";
    if (seconds >= kSecondsPerHour) {
        return platform::format("%li:%02d", {seconds / kSecondsPerHour, static_cast<int>(seconds / kSecondsPerMinute % kSecondsPerMinute)});
    }
    if (seconds >= kSecondsPerMinute) return std::to_string(seconds / kSecondsPerMinute);
    return std::to_string(seconds) + secondsUnit;
}

std::string trimmed(const std::string& title) {
    const size_t first = title.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : title.substr(first, title.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string compactStatusTitle(const AppDelegate& app) {
    if (!app.status().statusItem || !app.status().statusItem->button())
        return {};
    const std::string title = trimmed(app.status().statusItem->button()->title());
    if (title.empty() || !app.korvSession || !app.korvSession->isActive()) return title;
    std::optional<int64_t> left;
    if (app.countingDown) {
        left = app.countdownRemaining();
    } else if (const std::optional<platform::Date> end = app.clockSessionEnd()) {
        // Whole seconds, as the title counts them.
        const double until = std::trunc(*end - app.platform().clock->now());
        if (std::isfinite(until)) left = static_cast<int64_t>(until);
    }
    if (!left || *left <= 0) return title;
    return compactTimeLeft(*left, app.platform().strings->localized("duration_abbrv_seconds_s"));
}

std::string CompactTitleSource::operator()() {
    const auto& button = app_->status().statusItem ? app_->status().statusItem->button() : nullptr;
    std::pair<std::string, bool> now{button ? button->title() : std::string(),
                                     app_->korvSession && app_->korvSession->isActive()};
    if (madeFor_ != now) {
        made_ = compactStatusTitle(*app_);
        madeFor_ = std::move(now);
    }
    return made_;
}
