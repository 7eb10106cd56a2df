/*
 * Decides whether each kind of trigger criterion holds. Every function takes the stored criterion
 * values and the current readings as arguments and returns a verdict, keeping no state between
 * calls. Operator codes are shared with the editor's pop-up tags: the displays codes 0, 1, 2 and
 * 4, and the two threshold operators. USB devices are matched by their shown title or by a key
 * with its blanks removed, which usbMatchKey and usbDevicesOf both build.
 */
#include "triggers/engine/Criteria.h"

#include <algorithm>

#include "core/KorvValues.h"
#include "platform/foundation/Calendar.h"
#include "triggers/record/TriggerRecord.h"

namespace trigger {

namespace {

// An exact, case-sensitive match against whole names.
bool namesInclude(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isIPv6Text(std::string_view text) { return text.find(':') != std::string_view::npos; }

// Only the space character is dropped, along with any character in alsoRemove. For example, "My
// Disk (A1)" with "()" becomes "MyDiskA1".
std::string withoutBlanks(std::string_view text, std::string_view alsoRemove = {}) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c != ' ' && alsoRemove.find(c) == std::string_view::npos) {
            result.push_back(c);
        }
    }
    return result;
}

}  // namespace

// A name in either the application list or the process list is enough; the frontmost check applies
// only when required.
bool appHolds(std::string_view name, bool requireFrontmost, const std::vector<std::string>& appNames,
              const std::vector<std::string>& processNames, std::string_view frontmostApp) {
    if (!namesInclude(appNames, name) && !namesInclude(processNames, name)) {
        return false;
    }
    return !requireFrontmost || frontmostApp == name;
}

// With no end address, the criterion holds when any interface address equals the first one
// exactly. With an end address, only interfaces of the same family as both ends are tested, so a
// range whose ends differ in family never holds.
bool ipAddressHolds(const RecordView& record, const std::vector<InterfaceAddressEntry>& addresses,
                    const KorvValues& values) {
    const std::string first = record.text(Key::IPAddress);
    const std::string last = record.text(Key::IPAddressEndRange);
    if (last.empty()) {
        return std::any_of(addresses.begin(), addresses.end(),
                           [&first](const InterfaceAddressEntry& entry) { return entry.address == first; });
    }
    const bool firstIsV6 = isIPv6Text(first);
    const bool lastIsV6 = isIPv6Text(last);
    for (const InterfaceAddressEntry& entry : addresses) {
        const bool v6 = isIPv6Text(entry.address);
        if (v6 != firstIsV6 || v6 != lastIsV6) {
            continue;
        }
        const bool inRange = v6 ? values.ipv6AddressIsBetween(entry.address, first, last)
                                : values.ipv4AddressIsBetween(entry.address, first, last);
        if (inRange) {
            return true;
        }
    }
    return false;
}

// The stored value is the list of {"Address": ...} records. A non-array value never holds, and
// entries without a text address are skipped. One stored address found among the current servers
// is enough.
bool dnsHolds(const platform::Value& storedAddresses, const std::vector<std::string>& currentServers) {
    const auto* stored = storedAddresses.asArray();
    if (stored == nullptr) {
        return false;
    }
    return std::any_of(stored->begin(), stored->end(), [&currentServers](const platform::Value& entry) {
        const auto address = entry["Address"].asString();
        return address && namesInclude(currentServers, *address);
    });
}

// The operator may be stored as text or as a number. A number is turned into text, and a missing
// value becomes "-1", which matches no case. For example, with operator 1 and a wanted count of 2,
// three screens hold.
bool displaysHold(const RecordView& record, int64_t screens, bool mainDisplayMirrored) {
    const int64_t wanted = record.integer(Key::DisplayCount);
    const platform::Value& stored = record[Key::DisplaysOperator];
    const std::string op = stored.isString() ? *stored.asString() : std::to_string(stored.integerOr(-1));
    if (op == "0") return screens == wanted;
    if (op == "1") return screens > wanted;
    if (op == "2") return screens < wanted;
    if (op == "4") return mainDisplayMirrored;
    return false;
}

// Days are stored as weekday numbers; a non-array value never holds. The time bounds are strict,
// so the very start or stop moment does not count.
bool scheduleHolds(const RecordView& record, platform::Date now, const platform::Calendar& calendar,
                   const KorvValues& values) {
    const auto* days = record[Key::Days].asArray();
    if (days == nullptr) {
        return false;
    }
    const auto chosen = [days](int weekday) {
        return std::any_of(days->begin(), days->end(),
                           [weekday](const platform::Value& day) { return day.integerOr(0) == weekday; });
    };
    const platform::Date start = values.dateFromTimeString(record.text(Key::StartTime));
    const platform::Date stop = values.dateFromTimeString(record.text(Key::StopTime));
    const int today = calendar.components(now).weekday;
    if (stop.seconds > start.seconds) {
        return chosen(today) && start < now && now < stop;
    }
    // Overnight (or a whole day for equal times): the window that began today
    // and the one that began yesterday are both open to a chosen starting day.
    const int yesterday = calendar.components(values.addOrSubtractDaysFromDate(-1, now)).weekday;
    const bool fromToday = chosen(today) && start < now && now < values.addOrSubtractDaysFromDate(1, stop);
    const bool fromYesterday = chosen(yesterday) && values.addOrSubtractDaysFromDate(-1, start) < now && now < stop;
    return fromToday || fromYesterday;
}

bool powerHolds(const RecordView& record, int64_t batteryCharge, bool adapterConnected) {
    // Requiring AC is checked first, then requiring no AC, and each overrides every other setting.
    if (record.integer(Key::RequireAC) == 1) {
        return adapterConnected;
    }
    if (record.integer(Key::RequireNoAC) == 1) {
        return !adapterConnected;
    }
    // The threshold is written with a period whatever the locale, and read so.
    const int64_t threshold = static_cast<int64_t>(record[Key::BatteryThreshold].realOr(0.0));
    const bool battery = batteryCharge >= threshold;
    const bool joinedByAnd = record.flag(Key::AndOr);
    // Only the text "1" turns these on. For example, with a threshold of 30, a charge of 25 and
    // "or", having AC connected makes the criterion hold.
    if (record[Key::ActivateOnAC] == platform::Value("1")) {
        return joinedByAnd ? (battery && adapterConnected) : (battery || adapterConnected);
    }
    if (record[Key::ActivateOnNoAC] == platform::Value("1")) {
        return joinedByAnd ? (battery && !adapterConnected) : (battery || !adapterConnected);
    }
    return battery;
}

// A title with parentheses loses its blanks and parentheses, so "Drive (A1)" becomes "DriveA1". A
// title without them is doubled before losing its blanks, so "Drive" becomes "DriveDrive".
std::string usbMatchKey(std::string_view title) {
    if (title.find_first_of("()") != std::string_view::npos) {
        return withoutBlanks(title, "()");
    }
    return withoutBlanks(std::string(title) + std::string(title));
}

std::vector<UsbDevice> usbDevicesOf(const platform::Value::Dictionary& deviceDictionary) {
    std::vector<UsbDevice> devices;
    devices.reserve(deviceDictionary.size());
    for (const auto& [key, entry] : deviceDictionary) {
        const std::string name = entry["Name"].stringOr("");
        const std::string serial = entry["Serial"].stringOr(name);
        // The title is "Name (Serial)", or just the name when the serial is missing (it defaults
        // to the name) or equal to it. The key is the dictionary key without its blanks.
        devices.push_back({serial == name ? name : name + " (" + serial + ")", withoutBlanks(key)});
    }
    return devices;
}

bool usbDeviceHolds(std::string_view storedTitle, const std::vector<UsbDevice>& devices) {
    const std::string key = usbMatchKey(storedTitle);
    // A name that holds parentheses of its own only ever matches by its title.
    return std::any_of(devices.begin(), devices.end(), [&](const UsbDevice& device) {
        return device.title == storedTitle || device.key == key;
    });
}

bool audioOutputHolds(std::string_view stored, std::string_view currentDevice, bool currentIsBuiltIn,
                      bool headphonesConnected, const AudioOutputTexts& texts) {
    // An exact device name wins. Otherwise the two generic texts are told apart by whether
    // headphones are in.
    if (stored == currentDevice) {
        return true;
    }
    if (stored == texts.builtInSpeakers) {
        return currentIsBuiltIn && !headphonesConnected;
    }
    if (stored == texts.headphones) {
        return currentIsBuiltIn && headphonesConnected;
    }
    return false;
}

bool cpuHolds(int64_t op, float load, int64_t thresholdPercent) {
    const auto threshold = static_cast<float>(thresholdPercent);
    // Any operator other than "more than" is taken as "less than". Both comparisons are strict.
    return op == ThresholdMoreThan ? load > threshold : load < threshold;
}

std::optional<bool> idleHolds(int64_t op, uint64_t idleSeconds, int64_t thresholdMinutes) {
    // Minutes become seconds, so 5 becomes 300. An unknown operator gives no answer, where
    // cpuHolds would fall back to "less than".
    const auto threshold = static_cast<uint64_t>(thresholdMinutes) * 60u;
    if (op == ThresholdMoreThan) return idleSeconds > threshold;
    if (op == ThresholdLessThan) return idleSeconds < threshold;
    return std::nullopt;
}

}  // namespace trigger
