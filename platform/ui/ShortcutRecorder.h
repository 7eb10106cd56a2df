#pragma once

#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Shortcut.h"

namespace platform {
class UserDefaults;
}

namespace platform::ui {

// A control that records a keyboard shortcut and keeps it in the user
// defaults under its key: it shows what is stored there, and what the user
// records (or clears) is stored at once.
class ShortcutRecorder : public Control {
public:
    // The defaults must outlive the recorder's use.
    void setAssociatedUserDefaultsKey(UserDefaults& defaults, std::string key);
    const std::string& associatedUserDefaultsKey() const { return key_; }

    // The shortcut stored under the key now; none without a key or a valid value.
    std::optional<Shortcut> shortcut() const;

    // The user's paths: record stores the shortcut, clear removes it; each
    // sends the action. False while disabled or without a key.
    bool record(const Shortcut& shortcut);
    bool clear();

private:
    UserDefaults* defaults_ = nullptr;
    std::string key_;
};

}  // namespace platform::ui
