#include "triggers/record/TriggerRecord.h"

namespace trigger {

bool hasCriterion(const platform::Value& record, std::string_view markerKey) {
    if (!record.contains(markerKey)) {
        return false;
    }
    if (markerKey == "App" || markerKey == "SSID" || markerKey == "IPAddress" || markerKey == "VPN") {
        const platform::Value& value = record[markerKey];
        return !(value.isString() && value.asString()->empty());
    }
    return true;
}

bool flag(const platform::Value& record, std::string_view key, bool whenAbsent) {
    if (!record.contains(key)) {
        return whenAbsent;
    }
    return record[key].boolOr(false);
}

int64_t integerValue(const platform::Value& value) { return value.integerOr(0); }

platform::Value typeIDsOf(const platform::Value& record) {
    platform::Value typeIDs = platform::Value::array();
    for (const CriterionType& type : kCriterionTypes) {
        if (record.contains(type.markerKey)) {
            typeIDs.push(std::to_string(static_cast<int>(type.id)));
        }
    }
    return typeIDs;
}

}  // namespace trigger
