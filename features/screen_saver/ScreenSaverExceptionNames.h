#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

// The exception entry that matches no process: while it is listed the screen
// saver is not started when someone is connected to this screen remotely.
inline constexpr std::string_view kRemoteConnectionsException = "Screen Sharing/VNC/Remote Desktop connections";

// The "name" of every entry of a stored exception list, in order; entries
// without a name are skipped and anything that is not a list gives none.
inline std::vector<std::string> screenSaverExceptionNames(const platform::Value& list) {
    std::vector<std::string> names;
    if (!list.isArray()) return names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const platform::Value& name = list[i]["name"];
        if (name.isString()) names.push_back(name.stringOr(""));
    }
    return names;
}
