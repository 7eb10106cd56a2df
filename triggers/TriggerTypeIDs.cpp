// Every trigger record lists the criterion types it holds under "TypeIDs",
// as the texts "1" to "14" in ascending order, from the criterion keys present.

#include <array>
#include <string_view>
#include <utility>

#include "app/AppDelegate.h"

namespace {

// The criterion key of each type, in the order of the type numbers 1 to 14.
constexpr std::array<std::string_view, 14> kCriterionKeys = {
    "App",       "SSID",   "IPAddress", "VPN",       "DNS",             "DisplayCount", "Days",
    "BatteryThreshold", "Volume", "USBDevice", "BluetoothDevice", "AudioOutput",  "CPU", "IdleTime",
};

}  // namespace

void AppDelegate::addTriggerTypeID() {
    if (!triggers_ArrayController) {
        return;
    }
    // The records are values: a changed one replaces its old self in the list.
    const auto& list = triggers_ArrayController->contentList();
    for (size_t index = 0; index < list->size(); ++index) {
        platform::Value record = list->items()[index];
        if (!record.isDictionary()) {
            continue;
        }
        platform::Value typeIDs = platform::Value::array();
        for (size_t type = 0; type < kCriterionKeys.size(); ++type) {
            if (record.contains(kCriterionKeys[type])) {
                typeIDs.push(std::to_string(type + 1));
            }
        }
        if (record["TypeIDs"] == typeIDs) {
            continue;
        }
        record.set("TypeIDs", std::move(typeIDs));
        list->replace(index, std::move(record));
    }
}
