// Triggers stored by earlier versions are brought up to date at launch: the
// DNS criterion's text becomes address records, and every trigger gets the
// screen-saver settings it lacks.

#include <cstddef>
#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "features/screen_saver/ScreenSaver.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/XmlPropertyList.h"

using platform::Value;

namespace {

// Where a trigger record sits in the preferences file: the file's dictionary,
// the list under "Trigger Data", then the record.
constexpr std::size_t kStoredTriggerDepth = 2;

std::vector<Value> storedList(platform::UserDefaults* defaults, std::string_view key) {
    if (!defaults) {
        return {};
    }
    auto list = defaults->arrayForKey(key);
    return list ? std::move(*list) : std::vector<Value>{};
}

// "a,b" becomes [{"Address": "a"}, {"Address": "b"}]; parts are kept exactly,
// blanks and empty parts included.
Value addressRecords(const std::string& text) {
    Value records = Value::array({});
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        records.push(Value::dictionary({{"Address", text.substr(start, comma - start)}}));
        if (comma == std::string::npos) {
            return records;
        }
        start = comma + 1;
    }
}

}  // namespace

void TriggersPane::convertTriggerDNSTexts() {
    if (!triggers_ArrayController) {
        return;
    }
    const auto& list = triggers_ArrayController->contentList();
    for (size_t index = 0; index < list->size(); ++index) {
        Value record = *list->at(index);
        const Value& dns = record["DNS"];
        if (dns.isString() && !dns.stringOr("").empty()) {
            record.set("DNS", addressRecords(dns.stringOr("")));
            list->replace(index, std::move(record));
        }
    }
}

void TriggersPane::backFillTriggerScreenSaverSettings() {
    platform::UserDefaults* defaults = platform_.defaults.get();
    if (!triggers_ArrayController || !defaults) {
        return;
    }
    const int64_t delay = screenSaver_.delayStep.get();
    const Value exceptions = Value::array(storedList(defaults, PrefKey::ScreenSaverExceptions));
    Value completed = Value::array(triggers_ArrayController->content());
    // Each copy of the global list makes the file longer: a trigger whose copy
    // would take it past what a start reads back stays as it is (it follows
    // the global settings), so the copies never cost more than that in memory
    // and every later save can still be written.
    std::size_t length = defaults->savedLengthWith(PrefKey::TriggerData, completed);
    // What each added entry takes at least, so a copy that cannot fit is never made.
    const std::size_t delayEntry =
        platform::xmlDictionaryEntryLength("Screen Saver Delay", Value(delay), kStoredTriggerDepth + 1);
    const std::size_t exceptionsEntry =
        platform::xmlDictionaryEntryLength("Screen Saver Exceptions", exceptions, kStoredTriggerDepth + 1);
    std::size_t leftAsTheyWere = 0;
    for (auto& record : *completed.asArray()) {
        const bool hasDelay = record.contains("Screen Saver Delay");
        const bool hasExceptions = record.contains("Screen Saver Exceptions");
        if (hasDelay && hasExceptions) {
            continue;
        }
        if (length + (hasDelay ? 0 : delayEntry) + (hasExceptions ? 0 : exceptionsEntry) >
            platform::kMaxPropertyListBytes) {
            ++leftAsTheyWere;
            continue;
        }
        Value filled = record;
        if (!hasDelay) {
            filled.set("Screen Saver Delay", delay);
        }
        if (!hasExceptions) {
            filled.set("Screen Saver Exceptions", exceptions);
        }
        const std::size_t grown = length + platform::xmlPropertyListLength(filled, kStoredTriggerDepth) -
                                  platform::xmlPropertyListLength(record, kStoredTriggerDepth);
        if (grown > platform::kMaxPropertyListBytes) {
            ++leftAsTheyWere;
            continue;
        }
        length = grown;
        record = std::move(filled);
    }
    if (leftAsTheyWere > 0) {
        platform_.log->write(std::to_string(leftAsTheyWere) +
                             " trigger(s) keep following the global screen saver settings: copying them in would "
                             "make the preferences file larger than a start reads back");
    }
    const auto& records = *completed.asArray();
    // Completing a record is no change of the list: its task sits this out.
    const auto& list = triggers_ArrayController->contentList();
    const bool taskWasRegistered = triggerMonitoringToken != 0;
    if (taskWasRegistered) {
        list->removeTask(triggerMonitoringToken);
        triggerMonitoringToken = 0;
    }
    for (size_t index = 0; index < records.size(); ++index) {
        if (!(*list->at(index) == records[index])) {
            list->replace(index, records[index]);
        }
    }
    if (taskWasRegistered) {
        registerTriggerListTask();
    }
    if (storedTriggerDataUnreadable && records.empty()) {
        return;  // the unreadable stored value stays, as the list store keeps it
    }
    defaults->setObject(PrefKey::TriggerData, std::move(completed));
}
