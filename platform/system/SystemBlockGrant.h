#pragma once

#include <string_view>

namespace platform::system {

// Posted on the local centre when the system's grant of the keep-awake block
// changes (see SystemBlockGrant::systemBlockWithheld).
inline constexpr std::string_view kSystemBlockGrantChangedNotification = "KorvSystemBlockGrantChanged";

// Power assertions whose block on idle sleep another party grants, and may
// take its time to grant or refuse: meanwhile the machine may still sleep,
// whatever the session says.
class SystemBlockGrant {
public:
    virtual ~SystemBlockGrant() = default;
    // True while an assertion keeping the system awake is held here and the
    // system has not granted its block, long enough for that to be told.
    virtual bool systemBlockWithheld() const = 0;
};

}  // namespace platform::system
