// The tables the status item and the preferences read for the whole run, and
// the two stored lists the user edits: drives kept alive and triggers.

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "features/screen_saver/ScreenSaver.h"
#include "app/PreferenceKeys.h"
#include "drawing/StatusIconKit.h"
#include "platform/foundation/UserDefaults.h"

using platform::Value;

namespace {

// One pop-up position with the two functions that draw its inactive and active pictures; both are
// called when the status icon list is built.
struct IconStyleRow {
    int64_t position;
    platform::Ref<platform::graphics::Image> (*inactive)();
    platform::Ref<platform::graphics::Image> (*active)();
};

// The pop-up positions without a row have no pictures of their own.
const IconStyleRow kIconStyleRows[] = {
    {0, &StatusIconKit::imageOfPillOff_status, &StatusIconKit::imageOfPillOn_status},
    {1, &StatusIconKit::imageOfPillEmptyOff_status, &StatusIconKit::imageOfPillOn_status},
    {2, &StatusIconKit::imageOfMoleculeOff_status, &StatusIconKit::imageOfMoleculeOn_status},
    {4, &StatusIconKit::imageOfCoffeePotOff_status, &StatusIconKit::imageOfCoffeePotOn_status},
    {5, &StatusIconKit::imageOfCoffee001_Off, &StatusIconKit::imageOfCoffee001_On},
    {6, &StatusIconKit::imageOfCoffee002_Off, &StatusIconKit::imageOfCoffee002_On},
    {7, &StatusIconKit::imageOfKettle_off, &StatusIconKit::imageOfKettle_on},
    {9, &StatusIconKit::imageOfOwlOff_status, &StatusIconKit::imageOfOwlOn_status},
    {11, &StatusIconKit::imageOfEyeOff_status, &StatusIconKit::imageOfEyeOn_status},
    {13, &StatusIconKit::imageOfSunMoonOff_status, &StatusIconKit::imageOfSunMoonOn_status},
    {15, &StatusIconKit::imageOfEmoji_Off_Dark, &StatusIconKit::imageOfEmoji_On_Dark},
    {17, &StatusIconKit::imageOfWords_Off, &StatusIconKit::imageOfWords_On},
};

// Returns the list stored under key. It returns an empty vector when there is no defaults object
// or arrayForKey gives nothing, so callers handle both cases alike.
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
        // For the last part find gives npos, so the length npos - start makes substr run to the
        // end. For example, "a,,b" gives three records with the middle Address empty.
        records.push(Value::dictionary({{"Address", text.substr(start, comma - start)}}));
        if (comma == std::string::npos) {
            return records;
        }
        start = comma + 1;
    }
}

}  // namespace

// Rebuilds the list in table order, one entry per row: the pop-up item at that position (null
// without the pop-up), both pictures, and the position as text, for example "13".
void StatusMenu::buildStatusIconsDict() {
    statusIconsDict.clear();
    for (const auto& row : kIconStyleRows) {
        statusIconsDict.push_back(IconStyleEntry{pAppr_IconStyle ? pAppr_IconStyle->itemAtIndex(row.position) : nullptr,
                                                 row.inactive(), row.active(), std::to_string(row.position)});
    }
}

// Each trigger whose DNS is still a non-empty string gets a list of address records. Converted
// rows no longer hold a string, so a second run changes nothing.
void AppDelegate::convertTriggerDNSTexts() {
    if (!triggers_ArrayController) {
        return;
    }
    const auto& list = triggers_ArrayController->contentList();
    for (size_t index = 0; index < list->size(); ++index) {
        // Edits a copy and puts it back with replace.
        Value record = *list->at(index);
        const Value& dns = record["DNS"];
        if (dns.isString() && !dns.stringOr("").empty()) {
            record.set("DNS", addressRecords(dns.stringOr("")));
            list->replace(index, std::move(record));
        }
    }
}

// Fills in the current delay step and the stored exceptions on every trigger record that lacks
// them. It writes changed rows back without the trigger-list task reacting, then stores the whole
// list.
void AppDelegate::backFillTriggerScreenSaverSettings() {
    if (!triggers_ArrayController || !defaults) {
        return;
    }
    const int64_t delay = screenSaver_->delayStep.get();
    const Value exceptions = Value::array(storedList(defaults, PrefKey::ScreenSaverExceptions));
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
    // A zero token means no task is registered. The token is zeroed after removal, and the task is
    // registered again only if one was there.
    const bool taskWasRegistered = triggerMonitoringToken != 0;
    if (taskWasRegistered) {
        list->removeTask(triggerMonitoringToken);
        triggerMonitoringToken = 0;
    }
    // Only rows that differ are replaced, so records that already had both keys cause no
    // replacement.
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
    defaults->setObject(PrefKey::TriggerData, Value::array(std::move(records)));
}
