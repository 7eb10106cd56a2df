#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"

namespace platform {

// A time zone: the offset from UTC in force at each moment. Immutable and
// cheap to copy (the rules are shared), so it can be read from any thread.
//
// Names understood:
//  - "UTC", "GMT" and fixed offsets east of UTC: "UTC+02:00", "UTC-5", "GMT+0530";
//  - IANA names ("Europe/Berlin"), read from the TZif files under /usr/share/zoneinfo,
//    with the file's rule string for moments beyond its table;
//  - POSIX rule strings ("CET-1CEST,M3.5.0,M10.5.0/3"), as $TZ may hold.
class TimeZone {
public:
    struct Rules;

    static TimeZone utc();
    // offsetSeconds east of UTC; named like "UTC+02:00".
    static TimeZone fixed(int offsetSeconds);
    // nullopt for an unknown or malformed name.
    static std::optional<TimeZone> named(std::string_view name);
    // The machine's zone from the value of $TZ (may be absent) or else the given
    // localtime file; UTC when neither can be read.
    static TimeZone local(const std::optional<std::string>& tzVariable,
                          const std::filesystem::path& localtimeFile = "/etc/localtime");
    // local() with the running process's $TZ.
    static TimeZone systemLocal();

    const std::string& name() const { return name_; }
    // Seconds east of UTC in force at the given moment.
    int offsetAt(Date moment) const;
    bool isDaylightSavingTime(Date moment) const;

    // Folder of the TZif files.
    static constexpr const char* zoneinfoFolder = "/usr/share/zoneinfo";

private:
    TimeZone(std::string name, std::shared_ptr<const Rules> rules);

    std::string name_;
    std::shared_ptr<const Rules> rules_;
};

}  // namespace platform
