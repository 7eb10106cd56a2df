// Triggers stored by earlier versions are brought up to date at launch: the
// DNS criterion's text becomes address records, and every trigger gets the
// screen-saver settings it lacks.

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/PreferenceKeys.h"
#include "features/screen_saver/ScreenSaver.h"
#include "platform/foundation/UserDefaults.h"
#include "triggers/editor/TriggersPane.h"

using platform::Value;

namespace {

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
    if (!triggers_ArrayController || !app_.defaults) {
        return;
    }
    const int64_t delay = app_.screenSaver().delayStep.get();
    const Value exceptions = Value::array(storedList(app_.defaults, PrefKey::ScreenSaverExceptions));
    auto records = triggers_ArrayController->content();
    for (auto& record : records) {
        if (!record.contains("Screen Saver Delay")) {
            record.set("Screen Saver Delay", delay);
        }
        if (!record.contains("Screen Saver Exceptions")) {
            record.set("Screen Saver Exceptions", exceptions);
        }
    }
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
    app_.defaults->setObject(PrefKey::TriggerData, Value::array(std::move(records)));
}
