/*
 * Reads facts of the machine through the injected platform services and turns each failed reading
 * into a neutral answer (an empty list, nullopt, false, 0 or -1) instead of passing the failure
 * on. The network probes list interface addresses and DNS servers and compare addresses against
 * ranges, while other probes read displays, the login session, power sources, input idleness,
 * processor counters, audio output and the machine model. The only state kept between calls is
 * previousTicks_, which getCPUUsage reads and then replaces, so each call measures load since the
 * one before. The duration helpers split seconds into day, hour, minute and second figures and
 * build localized texts from them, and the glide helpers supply random numbers, easing and
 * distances.
 */
#include "core/KorvValues.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Platform.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/system/AudioOutput.h"
#include "platform/system/Displays.h"
#include "platform/system/InputActivity.h"
#include "platform/system/InterfaceAddresses.h"
#include "platform/system/LoginSession.h"
#include "platform/system/MachineModel.h"
#include "platform/system/NetworkConfiguration.h"
#include "platform/system/PowerAssertions.h"
#include "platform/system/PowerSources.h"
#include "platform/system/WifiNetwork.h"

namespace sys = platform::system;

namespace {

// The leading whole number of a text (after blanks and a sign); 0 when it has none.
int leadingInteger(std::string_view text) {
    // Blanks are skipped and then at most one sign is read, so "  -07" gives -7, "+5" gives 5,
    // "--5" gives 0 and "abc" gives 0.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Saturates at the int maximum, so "99999999999" gives 2147483647 rather than overflowing;
        // a negative value is that figure negated.
        value = std::min<long long>(value * 10 + (text[i] - '0'), std::numeric_limits<int>::max());
    }
    return static_cast<int>(negative ? -value : value);
}

std::optional<std::array<std::uint8_t, 16>> parseIPv6(std::string_view text) {
    std::array<std::uint8_t, 16> bytes{};
    // inet_pton returns 1 only when the whole text is a valid IPv6 address, and it writes the 16
    // bytes in network order.
    if (inet_pton(AF_INET6, std::string(text).c_str(), bytes.data()) != 1) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

KorvValues::KorvValues(Services services) : services_(std::move(services)) {}

// Dereferences each platform pointer, so every one of them must be set; the order of the arguments
// follows the order of the fields in Services.
KorvValues::KorvValues(platform::Platform& platform)
    : KorvValues(Services{*platform.interfaceAddresses, *platform.wifiNetwork, *platform.networkConfiguration,
                          *platform.displays, *platform.loginSession, *platform.powerSources,
                          *platform.powerAssertions, *platform.inputActivity, *platform.processorLoad,
                          *platform.audioOutput, *platform.machineModel, *platform.calendar, *platform.clock,
                          *platform.strings, *platform.log}) {}

// --- Network -------------------------------------------------------------------------

std::vector<InterfaceAddressEntry> KorvValues::getIPAddresses() const {
    std::vector<InterfaceAddressEntry> entries;
    const auto records = services_.interfaceAddresses.interfaceAddresses();
    if (!records) {
        return entries;
    }
    for (const auto& record : *records) {
        // Skips interfaces that are down, that have no address, or whose family is neither IPv4
        // nor IPv6; an address that cannot be turned into text is dropped too.
        if (!record.isUp || !record.address || record.address->family == sys::AddressFamily::Other) {
            continue;
        }
        const auto text = record.address->text();
        if (!text || text->starts_with("fe80")) {
            continue;
        }
        const char* family = record.address->family == sys::AddressFamily::IPv4 ? "ipv4" : "ipv6";
        // The label joins the interface name and the family, for example "en0/ipv6".
        entries.push_back({platform::format("%@/%@", {record.interfaceName, family}), *text});
    }
    return entries;
}

std::optional<std::uint32_t> KorvValues::convertIpAddress(std::string_view address) const {
    in_addr parsed{};
    if (inet_aton(std::string(address).c_str(), &parsed) == 0) {
        return std::nullopt;
    }
    return ntohl(parsed.s_addr);
}

bool KorvValues::ipv4AddressIsBetween(std::string_view address, std::string_view lower, std::string_view upper) const {
    const auto value = convertIpAddress(address);
    const auto low = convertIpAddress(lower);
    const auto high = convertIpAddress(upper);
    return value && low && high && *low <= *value && *value <= *high;
}

bool KorvValues::ipv6AddressIsBetween(std::string_view address, std::string_view lower, std::string_view upper) const {
    const auto low = parseIPv6(lower);
    const auto high = parseIPv6(upper);
    const auto value = parseIPv6(address);
    // Bytes in network order compare, one after the other, as the unsigned
    // 128-bit numbers they spell.
    return value && low && high && *low <= *value && *value <= *high;
}

std::optional<std::string> KorvValues::getCurrentSSID() const {
    const auto answer = services_.wifiNetwork.currentNetworkName();
    if (answer.queryFailed) {
        return std::string();
    }
    return answer.name;
}

std::string KorvValues::getVPNService() const {
    // When no primary service is reported, the answer is an empty text, never nothing.
    return services_.networkConfiguration.primaryService().value_or("");
}

std::vector<std::string> KorvValues::getDNSAddresses() const {
    std::vector<std::string> addresses;
    const auto servers = services_.networkConfiguration.dnsServers();
    if (!servers) {
        return addresses;
    }
    for (const auto& server : *servers) {
        // Servers whose address cannot be rendered as text are left out, so the list may be
        // shorter than the server list.
        if (auto text = server.text()) {
            addresses.push_back(std::move(*text));
        }
    }
    return addresses;
}

// --- Displays and screen -----------------------------------------------------------------

bool KorvValues::isMainDisplayMirrorred() const {
    const auto main = services_.displays.mainDisplay();
    // Without a main display the answer is false.
    return main && services_.displays.isInMirrorSet(*main);
}

bool KorvValues::isExternalScreenConnected() const {
    const auto screens = services_.displays.screens();
    // A screen counts as external when it is not built in; an empty screen list gives false.
    return std::any_of(screens.begin(), screens.end(),
                       [this](sys::DisplayId screen) { return !services_.displays.isBuiltin(screen); });
}

bool KorvValues::isScreenLocked() const {
    // The key's presence is what counts, whatever it holds.
    const auto record = services_.loginSession.currentSessionRecord();
    return record && record->contains(std::string(sys::kSessionScreenIsLockedKey));
}

bool KorvValues::shouldLockScreenForCDM() const { return !isExternalScreenConnected() || !isPowerAdapterConnected(); }

// The tone follows the same rule as the lock, so changing shouldLockScreenForCDM changes both.
bool KorvValues::shouldPlayWarningToneForCDM() const { return shouldLockScreenForCDM(); }

// --- Power -----------------------------------------------------------------------------------

PowerStateRecord KorvValues::getCurrentPowerState() const {
    // elements holds, for each reporting source, its charge in percent, followed by a marker for
    // battery or AC only when the state is one of those two; readers must allow for one or two
    // entries per source.
    PowerStateRecord record;
    const auto sources = services_.powerSources.sources();
    if (!sources) {
        return record;
    }
    for (const auto& source : *sources) {
        if (source.isPresent == false) {  // a source that does not say counts as present
            continue;
        }
        // Without a maximum there is no charge to report, and the source's kind
        // on its own would be read as a charge: leave the source out.
        if (!source.maxCapacity || *source.maxCapacity == 0.0) {
            continue;
        }
        // A missing current capacity counts as 0. With current 45 and maximum 60 the charge is 75.
        const double charge = source.currentCapacity.value_or(0.0) / *source.maxCapacity * 100.0;
        record.elements.push_back(static_cast<float>(charge));
        if (source.state == sys::kPowerSourceStateBattery) {
            record.elements.push_back(static_cast<float>(PowerSourceOnBattery));
        } else if (source.state == sys::kPowerSourceStateAC) {
            record.elements.push_back(static_cast<float>(PowerSourceOnAC));
        }
    }
    return record;
}

bool KorvValues::isPowerAdapterConnected() const {
    // The adapter counts as connected exactly when the time-remaining estimate equals the
    // unlimited value.
    return services_.powerSources.timeRemainingEstimate() == sys::kTimeRemainingUnlimited;
}

// --- Dates and durations -------------------------------------------------------------------

platform::Date KorvValues::dateFromTimeString(std::string_view time) const {
    // "7:05" gives 07:05 and "18" gives 18:00 (no colon, so the minute is 0). In "08:30:45" only
    // the hour and minute are read.
    const auto colon = time.find(':');
    const int hour = leadingInteger(time.substr(0, colon));
    int minute = 0;
    if (colon != std::string_view::npos) {
        const auto rest = time.substr(colon + 1);
        minute = leadingInteger(rest.substr(0, rest.find(':')));
    }
    // Today's date comes from the clock through the calendar; only the hour, minute and second are
    // replaced before the date is rebuilt.
    auto components = services_.calendar.components(services_.clock.now());
    components.hour = hour;
    components.minute = minute;
    components.second = 0;
    return services_.calendar.dateFromComponents(components);
}

platform::Date KorvValues::addOrSubtractDaysFromDate(std::int64_t days, platform::Date date) const {
    // Day counts beyond the int range are clamped to its ends before being handed to the calendar.
    const auto clamped = std::clamp<std::int64_t>(days, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return services_.calendar.addingDays(date, static_cast<int>(clamped));
}

std::array<std::int64_t, 4> KorvValues::durationUnitFigures(std::int64_t s) {
    // 93784 seconds gives 1 day, 2 hours, 3 minutes and 4 seconds. Because division truncates
    // toward zero, negative input gives figures that are zero or negative.
    return {s / 86400, (s % 86400) / 3600, (s % 3600) / 60, s % 60};
}

std::string KorvValues::durationUnitText(std::size_t unit, std::int64_t figure) const {
    struct Unit {
        bool padded;
        const char* singularKey;
        const char* pluralKey;
    };
    // Minutes and seconds get a leading zero below 10; days and hours do not. Only a figure of
    // exactly 1 takes the singular key, so 0 is plural.
    static constexpr Unit kUnits[4] = {
        {false, "gen_use_day", "gen_use_days"},
        {false, "gen_use_hour", "gen_use_hours"},
        {true, "gen_use_minute", "gen_use_minutes"},
        {true, "gen_use_second", "gen_use_seconds"},
    };
    if (unit >= 4) {
        return {};
    }
    // Unit 3 with figure 5 gives "05" followed by the text of "gen_use_seconds"; unit 0 with
    // figure 1 gives "1" followed by the text of "gen_use_day".
    const Unit& u = kUnits[unit];
    // No trailing blank: the texts are joined with one ("01 minute 30 seconds").
    return platform::format(u.padded && figure < 10 ? "0%li %@" : "%li %@",
                            {figure, services_.strings.localized(figure == 1 ? u.singularKey : u.pluralKey)});
}

std::array<std::string, 4> KorvValues::calculateDaysHrsMinsSecsFromSecs(std::int64_t s) const {
    const auto figures = durationUnitFigures(s);
    std::array<std::string, 4> texts;
    for (std::size_t i = 0; i < 4; ++i) {
        texts[i] = durationUnitText(i, figures[i]);
    }
    return texts;
}

// --- Idle time and remote users ---------------------------------------------------------------

std::int32_t KorvValues::secsSinceLastHIDEvent() const {
    // Truncates toward zero, so 12.9 gives 12. A non-finite reading gives 0, and anything outside
    // the int32 range is clamped to its ends.
    const double seconds = std::trunc(secondsSinceLastInput());
    if (!std::isfinite(seconds)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp<double>(seconds, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()));
}

double KorvValues::secondsSinceLastInput() const { return services_.inputActivity.secondsSinceLastInputEvent(); }

std::optional<double> KorvValues::idleSeconds() const {
    const auto nanoseconds = services_.inputActivity.idleNanoseconds();
    if (!nanoseconds) {
        return std::nullopt;
    }
    // Nanoseconds become seconds with their fraction kept.
    return static_cast<double>(*nanoseconds) / 1e9;
}

std::int64_t KorvValues::SystemIdleTime() const {
    const auto nanoseconds = services_.inputActivity.idleNanoseconds();
    if (!nanoseconds) {
        return -1;
    }
    // Whole seconds: a delay of a minute locks or glides at a minute of idleness.
    return *nanoseconds / 1'000'000'000;
}

bool KorvValues::isRemoteUserConnected() const {
    // Where the system keeps login sessions, a remote one says it directly.
    if (const auto remote = services_.loginSession.remoteUserConnected()) {
        return *remote;
    }
    // Fallback: scan the power assertions grouped by process. Only the first assertion of each
    // process is examined.
    const auto listing = services_.powerAssertions.assertionsByProcess();
    if (!listing) {
        return false;
    }
    for (const auto& process : *listing) {
        // A process with no assertions logs the error and ends the scan with false, even if a
        // later process would have matched.
        if (process.assertions.empty()) {
            services_.log.write("ERROR DETERMINING REMOTE USER CONNECTION STATUS");
            return false;
        }
        const auto& first = process.assertions.front();
        const bool sharingProcess = first.processName == "screensharingd" || first.processName == "AppleVNCServer";
        const bool remoteUser = first.name == "Remote user is connected" || first.name == "Remote user is active";
        if (sharingProcess && remoteUser) {
            return true;
        }
    }
    return false;
}

std::optional<bool> KorvValues::remoteUserConnection() const {
    // While the login session still awaits its answer, nothing is reported, so callers can tell
    // "not yet known" apart from false.
    if (services_.loginSession.remoteUserAwaited()) {
        return std::nullopt;
    }
    return isRemoteUserConnected();
}

// --- Processor, sound, hardware ------------------------------------------------------------------

CPUUsageRecord KorvValues::getCPUUsage() {
    // A missing or zero processor count becomes 1, which keeps the division below from dividing by
    // zero.
    std::uint32_t count = services_.processorLoad.processorCount().value_or(1);
    if (count == 0) {
        count = 1;
    }
    auto current = services_.processorLoad.ticks();
    if (!current) {
        return {0.0f, services_.strings.localized("trig_crit_lbl_cpu_error")};
    }
    // Counters wrap at 2^32; their 32-bit difference read as signed is the ticks in between.
    const auto since = [](std::uint32_t now, std::uint32_t before) {
        // Example: a counter before at 4294967290 and now at 6 gives 12 ticks.
        return static_cast<std::int64_t>(static_cast<std::int32_t>(now - before));
    };
    const std::size_t covered = std::min<std::size_t>(count, current->size());
    float sum = 0.0f;
    bool moved = false;
    for (std::size_t i = 0; i < covered; ++i) {
        const sys::ProcessorTicks& now = (*current)[i];
        float busy = 0.0f;
        float idle = 0.0f;
        // With a previous sample the counters give deltas; without one, or for a processor beyond
        // it, they give totals since the counters began.
        if (previousTicks_ && i < previousTicks_->size()) {
            const sys::ProcessorTicks& before = (*previousTicks_)[i];
            busy = static_cast<float>(since(now.user, before.user) + since(now.system, before.system) +
                                      since(now.nice, before.nice));
            idle = static_cast<float>(since(now.idle, before.idle));
        } else {
            busy = static_cast<float>(std::int64_t{now.user} + now.system + now.nice);
            idle = static_cast<float>(now.idle);
        }
        // A processor whose counters did not move counts as not busy.
        if (busy + idle > 0.0f) {
            sum += busy / (busy + idle);
            moved = true;
        }
    }
    // Stored only after a successful reading; a failed reading returns early and keeps the older
    // sample for the next call.
    previousTicks_ = std::move(current);
    // Divides by count, not by covered, so processors missing from the reading count as idle. With
    // two processors at 0.5 and 0.25 busy the load is 37.5, written as "37.50%".
    const float load = sum / static_cast<float>(count) * 100.0f;
    return {load, platform::format("%.02f%%", {load}), moved};
}

std::optional<std::string> KorvValues::systemAudioDeviceID() const {
    return services_.audioOutput.systemOutputDeviceUID();
}

bool KorvValues::macIsBook() const {
    // Where the hardware names its case, that decides; else a portable's model
    // identifier says "Book".
    switch (services_.machineModel.chassis()) {
        case sys::Chassis::Portable:
            return true;
        case sys::Chassis::Stationary:
            return false;
        case sys::Chassis::Unknown:
            break;
    }
    return services_.machineModel.modelName().find("Book") != std::string::npos;
}

// --- Cursor glide ---------------------------------------------------------------------------------

std::int64_t KorvValues::randomNumberBetween(std::int64_t minimum, std::int64_t maximum) const {
    // The span maximum - minimum + 1 is computed modulo 2^32, and arc4random_uniform returns a
    // value from 0 up to span - 1. So minimum 3 and maximum 7 give 3 to 7 inclusive.
    const auto span = static_cast<std::uint32_t>(static_cast<std::uint64_t>(maximum) -
                                                 static_cast<std::uint64_t>(minimum) + 1u);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(minimum) + arc4random_uniform(span));
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1, symmetric about the middle: 0.25 gives 0.0625 and 0.75 gives
// 0.9375.
float KorvValues::cubicEaseInOut(float t) const {
    if (t < 0.5f) {
        return 4.0f * t * t * t;
    }
    const float u = 2.0f * t - 2.0f;
    return static_cast<float>(0.5 * static_cast<double>(u) * u * u + 1.0);
}

float KorvValues::distanceBetweenPoint(double x1, double y1, double x2, double y2) const {
    // The differences are narrowed to float before squaring, so (0,0) to (3,4) gives 5.
    const auto dx = static_cast<float>(x2 - x1);
    const auto dy = static_cast<float>(y2 - y1);
    return std::sqrt(dx * dx + dy * dy);
}
