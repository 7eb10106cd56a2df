#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/ui/View.h"

// One pane of the preferences window as the pane switch finds it: the pane's
// view and its size as laid out before any pane was shown.
struct PrefsPaneEntry {
    platform::Ref<platform::ui::View> view;
    double width = 0.0;
    double height = 0.0;
};

// The pane number a toolbar item's identifier begins with ("0General" gives
// 0, "1Sessions" 1); none when it does not begin with a digit.
inline std::optional<std::size_t> paneNumberOfIdentifier(std::string_view identifier) {
    std::size_t number = 0;
    std::size_t digits = 0;
    for (const char c : identifier) {
        if (c < '0' || c > '9' || digits == 6) {
            break;
        }
        number = number * 10 + static_cast<std::size_t>(c - '0');
        ++digits;
    }
    return digits == 0 ? std::nullopt : std::optional<std::size_t>(number);
}
