/*
 * Supplies the default text reader for controllers of Value rows: a string passes through, an
 * integer becomes decimal text, anything else is nullopt.
 */
#include "platform/ui/ArrayController.h"

namespace platform::ui {

std::optional<std::string> valueKeyText(const Value& row, std::string_view key) {
    const Value& entry = row[key];
    if (entry.isString()) {
        return entry.asString();
    }
    if (entry.isInteger()) {
        return std::to_string(*entry.asInteger());
    }
    return std::nullopt;
}

}  // namespace platform::ui
