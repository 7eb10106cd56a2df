#include "platform/ui/HotkeyBinder.h"

#include <algorithm>

#include "platform/foundation/UserDefaults.h"

namespace platform::ui {

HotkeyBinder::HotkeyBinder(UserDefaults& defaults) : defaults_(defaults) {
    defaultsObserver_ = defaults_.addChangeObserver([this](std::string_view key) {
        const bool bound = std::any_of(bindings_.begin(), bindings_.end(),
                                       [key](const Binding& binding) { return binding.key == key; });
        if (key.empty() || bound) shortcutsMayHaveChanged();
    });
}

HotkeyBinder::~HotkeyBinder() { defaults_.removeChangeObserver(defaultsObserver_); }

void HotkeyBinder::bind(std::string key, std::function<void()> action) {
    for (Binding& binding : bindings_) {
        if (binding.key == key) {
            binding.action = std::move(action);
            return;
        }
    }
    bindings_.push_back(Binding{std::move(key), std::move(action)});
    shortcutsMayHaveChanged();
}

void HotkeyBinder::unbind(const std::string& key) {
    std::erase_if(bindings_, [&key](const Binding& binding) { return binding.key == key; });
    shortcutsMayHaveChanged();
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

std::vector<Shortcut> HotkeyBinder::boundShortcuts() const {
    std::vector<Shortcut> shortcuts;
    for (const Binding& binding : bindings_) {
        const auto stored = Shortcut::fromValue(defaults_.object(binding.key));
        if (stored && std::find(shortcuts.begin(), shortcuts.end(), *stored) == shortcuts.end()) {
            shortcuts.push_back(*stored);
        }
    }
    return shortcuts;
}

void HotkeyBinder::setSource(std::unique_ptr<GlobalShortcutSource> source) {
    source_ = std::move(source);
    listened_.clear();
    if (source_) {
        listened_ = boundShortcuts();
        source_->listen(listened_);
    }
}

void HotkeyBinder::shortcutsMayHaveChanged() {
    if (!source_) {
        return;
    }
    auto now = boundShortcuts();
    if (now == listened_) {
        return;
    }
    listened_ = std::move(now);
    source_->listen(listened_);
}

}  // namespace platform::ui
