#pragma once

#include <tuple>

namespace platform::ui {

// The version of the desktop system the application believes it runs on. The
// interface logic branches on it (some behaviours differ before 10.14 and
// 10.15); it is a fact the host states and tests choose.
struct SystemVersion {
    int major = 14;
    int minor = 0;
    int patch = 0;

    bool isAtLeast(int majorVersion, int minorVersion = 0, int patchVersion = 0) const {
        return std::tie(major, minor, patch) >= std::tie(majorVersion, minorVersion, patchVersion);
    }
    bool operator==(const SystemVersion&) const = default;
};

}  // namespace platform::ui
