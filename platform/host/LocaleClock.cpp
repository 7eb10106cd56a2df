/*
 * Decides whether times read on a 24-hour clock by looking for 12-hour markers in a locale's time
 * format.
 */
#include "platform/host/LocaleClock.h"

#include <langinfo.h>
#include <locale.h>

#include <array>

namespace platform::host {

bool timeFormatIs24Hour(std::string_view format) {
    // %I and %l count 1-12, %r is the 12-hour time, %p the AM/PM marker.
    constexpr std::array<std::string_view, 4> kTwelveHours{"%I", "%l", "%r", "%p"};
    for (const std::string_view marker : kTwelveHours) {
        // For example, "%I:%M:%S %p" holds "%I" and gives false, while "%H:%M:%S" holds none of
        // the markers and gives true.
        if (format.find(marker) != std::string_view::npos) return false;
    }
    return true;
}

bool environmentLocaleUses24HourClock() {
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    // If the environment names no usable locale, "C" is tried. If even that fails, a 24-hour clock
    // is assumed.
    if (locale == static_cast<locale_t>(0)) locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return true;
    const bool twentyFour = timeFormatIs24Hour(nl_langinfo_l(T_FMT, locale));
    // The format string belongs to the locale object, so it is read into the result before the
    // locale is freed.
    freelocale(locale);
    return twentyFour;
}

}  // namespace platform::host
