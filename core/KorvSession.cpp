/*
 * KorvSession keeps the power assertions that hold the system or display awake, switches
 * closed-display mode with a marker file and a stored flag, and builds the title and menu texts
 * for a session's remaining time. The four assertion slots, single-use and trigger, each with a
 * system and a display slot, go only through createAssertion and releaseAssertion. These keep an
 * empty slot at zero and refresh canDisplaySleep_ whenever a display slot changes. The services
 * are references, either handed in or taken from a Platform. The clock-based texts share
 * wholeSecondsUntil, and the menu's end time is cached per minute in endTimeShown_.
 */
#include "core/KorvSession.h"

#include <cmath>
#include <limits>

#include "core/StatusTitleFormat.h"
#include "platform/Platform.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/ClosedDisplaySwitch.h"

using platform::system::AssertionId;
using platform::system::AssertionType;

namespace {

// Each of the four slots gets its own assertion name, so the system can tell single-use from
// trigger assertions and system from display ones.
constexpr std::string_view kSingleUseSystemName = "Korvane (Single-Use - System)";
constexpr std::string_view kSingleUseDisplayName = "Korvane (Single-Use - Display)";
constexpr std::string_view kTriggerSystemName = "Korvane (Trigger - System)";
constexpr std::string_view kTriggerDisplayName = "Korvane (Trigger - Display)";

}  // namespace

KorvSession::KorvSession(Services services) : services_(std::move(services)) {}

// Every platform member is dereferenced here, so each must already be set when a session is built
// from a Platform.
KorvSession::KorvSession(platform::Platform& platform)
    : KorvSession(Services{*platform.powerAssertions, *platform.closedDisplaySwitch, *platform.defaults,
                           *platform.log, *platform.strings, *platform.clock, *platform.calendar,
                           platform.applicationSupportFolder}) {}

// The order of the checks sets precedence: a session flagged both trigger and download reports
// SessionKindTrigger. With no flag set, a remaining time of zero means indefinite, and any other
// remaining time means timed.
SessionKind KorvSession::kind() const {
    if (appBased_) return SessionKindAppBased;
    if (trigger_) return SessionKindTrigger;
    if (clockBased_) return SessionKindUntilClock;
    if (download_) return SessionKindDownload;
    return timeRemaining() == 0 ? SessionKindIndefinite : SessionKindTimed;
}

// --- Power assertions ---------------------------------------------------------

void KorvSession::createAssertion(AssertionId& slot, AssertionType type, std::string_view name,
                                  std::string_view appliedSentence, std::string_view failedSentence) {
    // A slot never loses an assertion it holds: one still held is released first.
    releaseAssertion(slot);
    // An id of 0 counts as a failure just like no id at all, so the slot stays at the zero the
    // release above left in it.
    const auto id = services_.powerAssertions.create(type, name, platform::system::kAssertionLevelOn);
    if (id && *id != 0) {
        slot = *id;
        services_.log.write(appliedSentence);
    } else {
        services_.log.write(failedSentence);
    }
    // This runs on success and on failure, so canDisplaySleep_ follows whatever the display slot
    // now holds.
    displayAssertionsMayHaveChanged(slot);
}

void KorvSession::displayAssertionsMayHaveChanged(const AssertionId& slot) {
    // The comparison is of addresses, not values. It tells which member slot was passed, and only
    // the two display slots affect canDisplaySleep_.
    if (&slot == &su_display_Id || &slot == &tr_display_Id) {
        canDisplaySleep_.set(returnCanDisplaySleep());
    }
}

void KorvSession::releaseAssertion(AssertionId& slot) {
    if (slot != 0) {
        // The slot is empty afterwards whatever the system answers.
        services_.powerAssertions.release(slot);
        slot = 0;
        // The call comes after the slot is zeroed, so returnCanDisplaySleep already sees the slot
        // as empty.
        displayAssertionsMayHaveChanged(slot);
    }
}

void KorvSession::startSinglePowerAssertions(bool allowDisplaySleep) {
    createAssertion(su_system_Id, AssertionType::PreventUserIdleSystemSleep, kSingleUseSystemName,
                    "Applied single-use system power assertion", "Failed to apply single-use system power assertion");
    // The system assertion is always requested. The display one is added only when display sleep
    // is not allowed.
    if (!allowDisplaySleep) {
        startSingleDisplayPA();
    }
}

void KorvSession::startSingleDisplayPA() {
    createAssertion(su_display_Id, AssertionType::PreventUserIdleDisplaySleep, kSingleUseDisplayName,
                    "Applied single-use display power assertion",
                    "Failed to apply single-use display power assertion");
}

void KorvSession::endSingleDisplayPA() {
    releaseAssertion(su_display_Id);
    // The line is logged even when the slot was already empty, because releaseAssertion does
    // nothing then.
    services_.log.write("Released single-use display power assertion");
}

void KorvSession::startTriggerPowerAssertions(bool allowDisplaySleep) {
    createAssertion(tr_system_Id, AssertionType::PreventUserIdleSystemSleep, kTriggerSystemName,
                    "Applied Trigger system power assertion", "Failed to apply Trigger system power assertion");
    if (!allowDisplaySleep) {
        startTriggerDisplayPA();
    }
}

void KorvSession::startTriggerDisplayPA() {
    createAssertion(tr_display_Id, AssertionType::PreventUserIdleDisplaySleep, kTriggerDisplayName,
                    "Applied Trigger display power assertion", "Failed to apply Trigger display power assertion");
}

void KorvSession::endTriggerDisplayPA() {
    releaseAssertion(tr_display_Id);
    services_.log.write("Released Trigger display power assertion");
}

void KorvSession::endAllPowerAssertions() {
    releaseAssertion(su_system_Id);
    releaseAssertion(su_display_Id);
    releaseAssertion(tr_system_Id);
    releaseAssertion(tr_display_Id);
    // Switching the mode off also removes the marker if the switch succeeds; if it is refused, the
    // stored flag and the marker stay as they were.
    enableCDM(false);
}

// --- Closed-display mode ------------------------------------------------------------

bool KorvSession::enableCDM(bool on) {
    const bool switched = services_.closedDisplaySwitch.setClosedDisplayMode(on);
    // closedDisplayModeOn_ changes only when the system accepted the switch, so it holds the
    // actual state rather than the requested one.
    if (switched) {
        closedDisplayModeOn_ = on;
    }
    // The companion reads the marker as "the mode is on", so it follows the
    // real state: a refused switch on writes nothing, a refused switch off
    // leaves the mode, and its marker, as they were.
    if (switched && on) {
        createClosedDisplayModeVuvuzodoFile();
    } else if (!closedDisplayModeOn_) {
        removeClosedDisplayModeVuvuzodoFile();
    }
    // The stored flag holds that state too. For example, a refused enable while the mode is off
    // stores false.
    services_.defaults.setBool(kCdmEnabledKey, closedDisplayModeOn_);
    const std::string_view state = on ? "enabled" : "disabled";
    // A refused enable logs "CDM could not be enabled"; an accepted disable logs "CDM has been
    // disabled".
    services_.log.write(platform::format(switched ? "CDM has been %@" : "CDM could not be %@", {state}));
    return switched;
}

std::filesystem::path KorvSession::closedDisplayMarkerFile() const {
    // With no application support folder the path is empty, and both the create and the remove
    // then do nothing.
    if (services_.applicationSupportFolder.empty()) {
        return {};
    }
    return services_.applicationSupportFolder / "cdmPowerAdapter" / "cdmPowerAdapter.korvane";
}

void KorvSession::createClosedDisplayModeVuvuzodoFile() {
    const auto marker = closedDisplayMarkerFile();
    if (marker.empty()) {
        return;
    }
    // Any old marker is removed and the folder is made before the new marker text is written
    // atomically.
    platform::files::remove(marker);
    platform::files::createDirectories(marker.parent_path());
    platform::files::writeFileAtomically(marker, kClosedDisplayMarkerText);
}

void KorvSession::removeClosedDisplayModeVuvuzodoFile() {
    const auto marker = closedDisplayMarkerFile();
    if (!marker.empty()) {
        platform::files::remove(marker);
    }
}

// --- Texts ----------------------------------------------------------------------------

std::string KorvSession::returnDurationString(std::int64_t seconds, std::int64_t includeSeconds, bool appBased,
                                              bool trigger, bool clockBased, bool download,
                                              std::int64_t format) const {
    if (appBased) return "\U0001D5D4";  // 𝗔
    if (trigger) return "\U0001D5E7";   // 𝗧
    if (clockBased) return "\u29D7";    // ⧗
    if (download) return "\u2193";      // ↓
    // The title shows the count as a 32-bit number, as it always has.
    const auto r = static_cast<std::int32_t>(seconds);
    if (r == 0) return "\u221E";  // ∞
    return timeText(r, includeSeconds == 1, format);
}

std::string KorvSession::timeText(std::int32_t r, bool includeSeconds, std::int64_t format) const {
    // For example, 3725 gives h 1, m 2 and s 5, so the digits format with seconds reads "
    // 01:02:05".
    const std::int32_t h = r / 3600;
    const std::int32_t m = (r / 60) % 60;
    const std::int32_t s = r % 60;
    if (format == StatusTitleFormatDigits) {
        if (r >= 3600) {
            return includeSeconds ? platform::format(" %02d:%02d:%02d", {h, m, s})
                                  : platform::format(" %02d:%02d", {h, m});
        }
        // This branch is reached only when r is under 3600, so m here is the whole count of
        // minutes.
        if (m > 0) {
            return includeSeconds ? platform::format(" %02d:%02d", {m, s}) : platform::format(" 00:%02d", {m});
        }
        // In the last minute the seconds show whether asked for or not.
        return platform::format(" 00:%02d", {s});
    }
    if (format == StatusTitleFormatUnits) {
        const auto& strings = services_.strings;
        if (r >= 3600) {
            const std::string H = strings.localized("duration_abbrv_hours_h");
            const std::string M = strings.localized("duration_abbrv_minutes_m");
            // With seconds, 3725 reads " 1h 02m 05s", using whatever abbreviations the strings
            // table holds.
            return includeSeconds ? platform::format(" %i%@ %02d%@ %02d%@",
                                                     {h, H, m, M, s, strings.localized("duration_abbrv_seconds_s")})
                                  : platform::format(" %i%@ %02d%@", {h, H, m, M});
        }
        if (m > 0) {
            const std::string M = strings.localized("duration_abbrv_minutes_m");
            return includeSeconds ? platform::format(" %02d%@ %02d%@",
                                                     {m, M, s, strings.localized("duration_abbrv_seconds_s")})
                                  : platform::format(" %02d%@", {m, M});
        }
        return platform::format(" %02d%@", {s, strings.localized("duration_abbrv_seconds_s")});
    }
    // Any format other than digits or units gives an empty title.
    return {};
}

std::string KorvSession::returnDurationStringForMenu(std::int64_t seconds, bool appBased, bool trigger,
                                                     bool clockBased, bool download, platform::Date endDate,
                                                     bool use24HourClock) const {
    const auto& strings = services_.strings;
    // App-based and trigger sessions come first, then download. A zero count reads as infinite
    // only for sessions that are not clock-based.
    if (appBased || trigger) {
        return strings.localized("session_time_remain_infin");
    }
    if (download) {
        return strings.localized("session_time_remain_dwnld");
    }
    if (seconds == 0 && !clockBased) {
        return strings.localized("session_time_remain_infin");
    }
    // A clock-based session counts down to its end date; the others use the given seconds. For
    // example, 125 gives "02m 05s remaining".
    const auto t = static_cast<std::int32_t>(clockBased ? wholeSecondsUntil(endDate) : seconds);
    const std::int32_t h = t / 3600;
    const std::int32_t m = (t / 60) % 60;
    const std::int32_t s = t % 60;
    const std::string S = strings.localized("duration_abbrv_seconds_s");
    std::string text;
    if (t >= 3600) {
        text = platform::format("%i%@ %02d%@ %02d%@ remaining", {h, strings.localized("duration_abbrv_hours_h"), m,
                                                                 strings.localized("duration_abbrv_minutes_m"), s, S});
    } else if (m > 0) {
        text = platform::format("%02d%@ %02d%@ remaining", {m, strings.localized("duration_abbrv_minutes_m"), s, S});
    } else {
        text = platform::format("%02d%@ remaining", {s, S});
    }
    // A clock-based session shows its end date; the others show now plus the remaining seconds.
    const platform::Date end = clockBased ? endDate : services_.clock.now() + static_cast<double>(seconds);
    text += " (";
    text += endTimeText(end, use24HourClock);
    text += ")";
    return text;
}

const std::string& KorvSession::endTimeText(platform::Date end, bool use24HourClock) const {
    // The cache is keyed on the whole minute and the clock style. Ends at 10:30:05 and at 10:30:50
    // share one formatted text. The reference returned stays valid until a later call with another
    // minute or style replaces it.
    const double minute = std::floor(end.seconds / 60.0);
    if (minute != endTimeShown_.minute || use24HourClock != endTimeShown_.use24HourClock) {
        endTimeShown_ = {minute, use24HourClock, services_.calendar.format(end, use24HourClock ? "HH:mm" : "h:mm a")};
    }
    return endTimeShown_.text;
}

std::string KorvSession::convertDateToString(platform::Date endDate, [[maybe_unused]] bool use24HourClock,
                                             std::int64_t format, bool includeSeconds) const {
    // use24HourClock is not used: the text is the title's countdown to the end date, with no kind
    // marks.
    return returnDurationString(wholeSecondsUntil(endDate), includeSeconds ? 1 : 0, false, false, false, false,
                                format);
}

std::int64_t KorvSession::wholeSecondsUntil(platform::Date date) const {
    // trunc cuts toward zero, so 2.9 s gives 2 and -2.9 s gives -2. A non-finite difference gives
    // 0, and any other value is clamped to half the int64 range either way.
    const double seconds = std::trunc(date - services_.clock.now());
    if (!std::isfinite(seconds)) {
        return 0;
    }
    constexpr double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
    return static_cast<std::int64_t>(std::fmax(-limit, std::fmin(limit, seconds)));
}
