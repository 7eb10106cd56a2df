#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

// One row of the running-application pickers: a running application's name
// and icon (none when no icon is known), or a name from the companion's
// process list.
struct RunningAppEntry {
    static constexpr std::string_view kSourceSandbox = "sandbox";    // a running application
    static constexpr std::string_view kSourceVuvuzodo = "vuvuzodo";  // the companion's list

    std::string name;
    platform::Ref<platform::graphics::Image> image;
    std::string source;

    // The pickers' filter and sort read the row's "name".
    static std::optional<std::string> keyText(const RunningAppEntry& row, std::string_view key) {
        if (key == "name") return row.name;
        if (key == "source") return row.source;
        return std::nullopt;
    }
    // The pickers draw the row's icon before its name.
    static platform::Ref<platform::graphics::Image> keyImage(const RunningAppEntry& row, std::string_view key) {
        return key == "name" ? row.image : nullptr;
    }
};
