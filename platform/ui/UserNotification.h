#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Date.h"

namespace platform::ui {

// A notification shown to the user by the desktop's notification centre.
struct UserNotification {
    // The sound name that asks the centre for the system's default sound.
    static constexpr const char* kDefaultSoundName = "DefaultSound";

    std::string identifier;  // given by the centre on delivery when empty
    std::string title;
    std::optional<std::string> subtitle;
    std::string informativeText;
    std::optional<std::string> soundName;
    // Set by the centre on delivery.
    Date deliveryDate;
    bool presented = false;

    bool operator==(const UserNotification&) const = default;
};

}  // namespace platform::ui
