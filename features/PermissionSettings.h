#pragma once

#include <optional>
#include <string>

namespace platform {
struct Platform;
}

// The first button of a permission sheet: the desktop's settings page that
// grants the permission, or a log line where the desktop has none.
void openPermissionSettings(platform::Platform& platform, const std::optional<std::string>& page);
