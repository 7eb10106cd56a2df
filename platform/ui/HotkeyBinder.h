#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Shortcut.h"

namespace platform {
class UserDefaults;
}

namespace platform::ui {

// Runs an action when the shortcut stored under a user-defaults key is
// pressed anywhere on the desktop. The key is read at the moment of the
// press, so a shortcut recorded later takes effect without binding again.
class HotkeyBinder {
public:
    explicit HotkeyBinder(UserDefaults& defaults) : defaults_(defaults) {}
    HotkeyBinder(const HotkeyBinder&) = delete;
    HotkeyBinder& operator=(const HotkeyBinder&) = delete;

    // A key bound again gets the new action.
    void bind(std::string key, std::function<void()> action);
    void unbind(const std::string& key);
    std::vector<std::string> boundKeys() const;

    // A shortcut was pressed: runs, in binding order, the action of every key
    // whose stored shortcut it is. Answers how many ran.
    size_t press(const Shortcut& shortcut);

private:
    struct Binding {
        std::string key;
        std::function<void()> action;
    };

    UserDefaults& defaults_;
    std::vector<Binding> bindings_;
};

}  // namespace platform::ui
