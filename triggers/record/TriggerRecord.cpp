/*
 * Reads trigger records, which are dictionary values. Free helpers read a flag, an integer, an
 * array or a screen-saver setting with fallbacks, and list the criterion type ids a record
 * carries. RecordView indexes a record's known keys once, so each later lookup by Key is an array
 * read. It relies on kKeyTexts following the Key order and on the record dictionary iterating its
 * keys in byte order; together these let one merge walk find all the keys.
 */
#include "triggers/record/TriggerRecord.h"

#include <algorithm>
#include <utility>

namespace trigger {

bool flag(const platform::Value& record, std::string_view key, bool whenAbsent) {
    if (!record.contains(key)) {
        return whenAbsent;
    }
    // A present key whose value is not a boolean reads as false; whenAbsent applies only to a
    // missing key.
    return record[key].boolOr(false);
}

int64_t integerValue(const platform::Value& value) { return value.integerOr(0); }

platform::Value screenSaverSettingOf(const platform::Value& record, std::string_view key, platform::Value global) {
    // The record's own value wins whenever its key is present, whatever that value is.
    return record.contains(key) ? record[key] : std::move(global);
}

const platform::Value::Array& arrayOf(const platform::Value& value) {
    // The static empty array keeps the returned reference valid for a value that is not an array.
    static const platform::Value::Array kNone;
    const auto* array = value.asArray();
    return array ? *array : kNone;
}

platform::Value typeIDsOf(const platform::Value& record) {
    platform::Value typeIDs = platform::Value::array();
    for (const CriterionType& type : kCriterionTypes) {
        // Ids are pushed as decimal strings in kCriterionTypes order, one for each marker key the
        // record contains.
        if (record.contains(type.markerKey)) {
            typeIDs.push(std::to_string(static_cast<int>(type.id)));
        }
    }
    return typeIDs;
}

namespace {

// Entries must follow the Key enumerators' order, since keyText and the sorted pairs index this
// array by the enum value.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyTexts = {
    "ActivateOnAC", "ActivateOnNoAC", "AllowDisplaySleep", "AllowScreenSaver", "AllowSysSleepOnClsdDisp", "AndOr",
    "App", "AudioOutput", "BatteryThreshold", "BluetoothDevice", "CPU", "CPUOperator", "DNS", "Days",
    "DisplayCount", "DisplaysOperator", "Enabled", "IPAddress", "IPAddressEndRange", "IdleTime",
    "IdleTimeOperator", "IgnoreBuiltIn", "Name", "RequireAC", "RequireAppFrontmost", "RequireNoAC", "SSID",
    "Screen Saver Delay", "StartTime", "StopTime", "USBDevice", "VPN", "Volume",
};

// The keys in the order a record's dictionary keeps its own (byte order).
const std::array<std::pair<std::string_view, Key>, static_cast<size_t>(Key::Count)>& keysInRecordOrder() {
    // Sorted once on first use; sorting the pairs orders them by text, which matches the record's
    // key order.
    static const auto sorted = [] {
        std::array<std::pair<std::string_view, Key>, static_cast<size_t>(Key::Count)> keys{};
        for (size_t i = 0; i < keys.size(); ++i) {
            keys[i] = {kKeyTexts[i], static_cast<Key>(i)};
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }();
    return sorted;
}

const platform::Value kAbsent;

}  // namespace

std::string_view keyText(Key key) { return kKeyTexts[static_cast<size_t>(key)]; }

RecordView::RecordView(const platform::Value& record) {
    const auto* entries = record.asDictionary();
    if (entries == nullptr) {
        return;
    }
    // Both sides are sorted: one walk finds every key.
    const auto& keys = keysInRecordOrder();
    auto wanted = keys.begin();
    // Merge walk: a record key below the wanted key is not one of ours, and a wanted key below the
    // record key is absent. Example: for record keys "App", "Foo", "Name", "Foo" is skipped and
    // the keys between are left null.
    for (auto entry = entries->begin(); entry != entries->end() && wanted != keys.end();) {
        const int order = std::string_view(entry->first).compare(wanted->first);
        if (order == 0) {
            values_[index(wanted->second)] = &entry->second;
            ++entry;
            ++wanted;
        } else if (order < 0) {
            ++entry;
        } else {
            ++wanted;
        }
    }
}

const platform::Value& RecordView::operator[](Key key) const {
    const platform::Value* value = values_[index(key)];
    return value != nullptr ? *value : kAbsent;
}

bool RecordView::hasCriterion(Key key) const {
    const platform::Value* value = values_[index(key)];
    if (value == nullptr) {
        return false;
    }
    // For these four keys an empty string counts as no criterion; a value of any other type still
    // counts.
    if (key == Key::App || key == Key::SSID || key == Key::IPAddress || key == Key::VPN) {
        return !(value->isString() && value->asString()->empty());
    }
    return true;
}

std::string_view RecordView::textView(Key key) const {
    const platform::Value* value = values_[index(key)];
    const std::string* text = value != nullptr ? value->stringPointer() : nullptr;
    // A missing key or a non-string value gives an empty view.
    return text != nullptr ? std::string_view(*text) : std::string_view();
}

bool RecordView::flag(Key key, bool whenAbsent) const {
    const platform::Value* value = values_[index(key)];
    return value != nullptr ? value->boolOr(false) : whenAbsent;
}

}  // namespace trigger
