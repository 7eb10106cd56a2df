// Every trigger record lists the criterion types it holds under "TypeIDs",
// as the texts "1" to "14" in ascending order, from the criterion keys present.

#include <utility>

#include "interface/triggers/TriggersPane.h"
#include "platform/Platform.h"
#include "triggers/record/TriggerRecord.h"

void TriggersPane::addTriggerTypeID() {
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
        platform::Value typeIDs = trigger::typeIDsOf(record);
        if (record["TypeIDs"] == typeIDs) {
            continue;
        }
        record.set("TypeIDs", std::move(typeIDs));
        list->replace(index, std::move(record));
    }
}
