#include "platform/ui/HotkeyBinder.h"

#include <algorithm>

#include "platform/foundation/UserDefaults.h"

namespace platform::ui {

void HotkeyBinder::bind(std::string key, std::function<void()> action) {
    for (Binding& binding : bindings_) {
        if (binding.key == key) {
            binding.action = std::move(action);
            return;
        }
    }
    bindings_.push_back(Binding{std::move(key), std::move(action)});
}

void HotkeyBinder::unbind(const std::string& key) {
    std::erase_if(bindings_, [&key](const Binding& binding) { return binding.key == key; });
}

std::vector<std::string> HotkeyBinder::boundKeys() const {
    std::vector<std::string> keys;
    for (const Binding& binding : bindings_) {
        keys.push_back(binding.key);
    }
    return keys;
}

size_t HotkeyBinder::press(const Shortcut& shortcut) {
    // A copy: an action may bind or unbind.
    const auto bindings = bindings_;
    size_t ran = 0;
    for (const Binding& binding : bindings) {
        const auto stored = Shortcut::fromValue(defaults_.object(binding.key));
        if (stored && *stored == shortcut && binding.action) {
            binding.action();
            ++ran;
        }
    }
    return ran;
}

}  // namespace platform::ui
