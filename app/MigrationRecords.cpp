// Converting single records and values of the previous version's store.

#include <sys/stat.h>

#include <filesystem>

#include "app/ControllerParts.h"
#include "platform/foundation/Value.h"
#include "app/KorvPrefsConverter.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Format.h"

namespace {

// The name of the mount point holding the path: the last folder above it that
// is on the same device while its parent is not. The root has no name.
std::optional<std::string> mountPointName(const std::string& path) {
    // Makes the path absolute, then climbs while each parent shares the starting device. For
    // example, /Volumes/Disk/a on its own device gives "Disk", and a failing stat gives nothing.
    std::error_code error;
    std::filesystem::path current = std::filesystem::absolute(path, error);
    struct stat info {};
    if (error || ::stat(current.c_str(), &info) != 0) {
        return std::nullopt;
    }
    const dev_t device = info.st_dev;
    while (current.has_relative_path()) {
        const std::filesystem::path parent = current.parent_path();
        struct stat parentInfo {};
        if (::stat(parent.c_str(), &parentInfo) != 0) {
            return std::nullopt;
        }
        if (parentInfo.st_dev != device) {
            const std::string name = current.filename().string();
            return name.empty() ? std::nullopt : std::optional<std::string>(name);
        }
        current = parent;
    }
    // Reaching the root means the path is on the root's device, which has no name.
    return std::nullopt;
}

// Drops trailing slashes, then returns the text after the last slash. For example, "/a/b/" gives
// "b", "name" gives "name" and "/" gives an empty string.
std::string lastPathComponent(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Any value that is not text gives an empty string, so callers test for emptiness instead of type.
std::string nonEmptyText(const platform::Value& value) { return value.isString() ? *value.asString() : std::string(); }

// A number stored as zero (or the text "0") sets no power criterion.
bool isZeroNumber(const platform::Value& value) {
    // Text counts as zero only when it is exactly "0", so "0.0" does not.
    if (value.isString()) {
        return *value.asString() == "0";
    }
    // A value with no real reading gives 0.0 and counts as zero.
    return value.realOr(0.0) == 0.0;
}

}  // namespace

// Volume names come through volumeNameReader_, set here to the mount-point lookup.
KorvPrefsConverter::KorvPrefsConverter(ControllerParts& controller)
    : controller_(controller), volumeNameReader_(&mountPointName) {}

// Looks the old position up in the table. For example, 8 gives 14, while 1, 7 and 16 give nothing
// and the caller leaves them as stored.
std::optional<int64_t> KorvPrefsConverter::convertDurationPosition(int64_t previous) {
    static constexpr std::pair<int64_t, int64_t> kPositions[] = {
        {0, 0},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 7},   {8, 14},  {9, 15},
        {10, 16}, {11, 17}, {12, 18}, {13, 23}, {14, 24}, {15, 25}, {17, 27},
    };
    for (const auto& [before, after] : kPositions) {
        if (before == previous) {
            return after;
        }
    }
    return std::nullopt;
}

// Reads 12-hour text such as "07:30 PM" and writes it as "19:30"; text the calendar cannot parse
// gives nothing.
std::optional<std::string> KorvPrefsConverter::convertKorv3TriggerDate(std::string_view text) const {
    const platform::Calendar& calendar = *controller_.platform().calendar;
    const auto date = calendar.parse(text, "hh:mm a");
    if (!date) {
        return std::nullopt;
    }
    return calendar.format(*date, "HH:mm");
}

// With no path or no reader, this gives nothing, and the caller falls back to the last path
// component.
std::optional<std::string> KorvPrefsConverter::convertKorv3VolumeName(const std::string& path) const {
    if (path.empty() || !volumeNameReader_) {
        return std::nullopt;
    }
    return volumeNameReader_(path);
}

// A record with a Name is returned unchanged, and one without "#" is dropped. Otherwise "#" starts
// the name and each criterion adds a part, for example "Home, Wi-Fi: Net".
std::optional<platform::Value> KorvPrefsConverter::convertTriggerRecord(const platform::Value& previous) const {
    if (previous.contains("Name")) {
        return previous;
    }
    if (!previous.contains("#")) {
        return std::nullopt;
    }
    platform::Value record = platform::Value::dictionary({});
    std::string name = nonEmptyText(previous["#"]);

    if (const std::string ssid = nonEmptyText(previous["SSID"]); !ssid.empty()) {
        record.set("SSID", ssid);
        name += platform::format(", Wi-Fi: %@", {ssid});
    }
    if (const std::string app = nonEmptyText(previous["App"]); !app.empty()) {
        record.set("App", app);
        name += platform::format(", App: %@", {app});
    }
    // The start time and schedule text are set only when the start parses. The stop is handled on
    // its own, so a record can get a stop without a start.
    if (previous.contains("ScheduleStart")) {
        const auto start = convertKorv3TriggerDate(nonEmptyText(previous["ScheduleStart"]));
        if (start && !start->empty()) {
            record.set("StartTime", *start);
            name += platform::format(", Schedule: %@", {nonEmptyText(previous["ScheduleString"])});
        }
    }
    if (previous.contains("ScheduleStop")) {
        const auto stop = convertKorv3TriggerDate(nonEmptyText(previous["ScheduleStop"]));
        if (stop && !stop->empty()) {
            record.set("StopTime", *stop);
        }
    }
    // Days are copied only when they form a non-empty array.
    if (const auto* days = previous["ScheduleDaysArray"].asArray(); days != nullptr && !days->empty()) {
        record.set("Days", previous["ScheduleDaysArray"]);
    }
    // Needs a non-null, non-zero number. A value of 100 or more, or the old charging flag at 1,
    // makes it an on-AC criterion; for example, 100 sets ActivateOnAC true.
    if (const platform::Value& power = previous["PowerStateNumber"]; !power.isNull() && !isZeroNumber(power)) {
        const double threshold = power.realOr(0.0);
        const bool onAC = power.integerOr(0) >= 100 || previous["IgnoreBatteryWhenCharging"].asInteger() == 1;
        record.set("ActivateOnAC", onAC);
        record.set("BatteryThreshold", platform::fixedPointText(threshold));
        name += platform::format(", Power: %@", {nonEmptyText(previous["PowerState"])});
    }
    // Every converted trigger is enabled.
    record.set("Name", name);
    record.set("Enabled", true);
    return record;
}

// A drive with a Name is returned as is. Otherwise it keeps Bookmark and Path and is named after
// its mount point; for example, "/Volumes/Backup/" falls back to "Backup" when no mount-point name
// is found.
platform::Value KorvPrefsConverter::convertDriveRecord(const platform::Value& previous, bool keepAliveAlways) const {
    if (previous.contains("Name")) {
        return previous;
    }
    platform::Value record = platform::Value::dictionary({});
    for (const char* key : {"Bookmark", "Path"}) {
        if (previous.contains(key)) {
            record.set(key, previous[key]);
        }
    }
    const std::string path = nonEmptyText(previous["Path"]);
    record.set("Name", convertKorv3VolumeName(path).value_or(lastPathComponent(path)));
    record.set("KeepAliveAlways", keepAliveAlways);
    return record;
}
