/*
 * Binds user-defaults keys to actions and keeps a global shortcut source listening to the
 * shortcuts those keys store now. bind, unbind and defaults changes to bound keys all lead to
 * shortcutsMayHaveChanged. That method rereads the stored shortcuts, tells the source only when
 * the list differs from listened_, and republishes the refusals. refuse cuts the source's answers
 * down to shortcuts still in listened_, and refusal puts them together with what the desktop keeps
 * for itself.
 */
#include "platform/ui/HotkeyBinder.h"

#include <algorithm>

#include "platform/foundation/UserDefaults.h"

namespace platform::ui {

HotkeyBinder::HotkeyBinder(UserDefaults& defaults) : defaults_(defaults) {
    // A change reported with an empty key causes a recheck, as does one to any bound key; changes
    // to other keys are ignored.
    defaultsObserver_ = defaults_.addChangeObserver([this](std::string_view key) {
        const bool bound = std::any_of(bindings_.begin(), bindings_.end(),
                                       [key](const Binding& binding) { return binding.key == key; });
        if (key.empty() || bound) shortcutsMayHaveChanged();
    });
}

HotkeyBinder::~HotkeyBinder() { defaults_.removeChangeObserver(defaultsObserver_); }

void HotkeyBinder::bind(std::string key, std::function<void()> action) {
    for (Binding& binding : bindings_) {
        // Rebinding only swaps the action, so the set of stored shortcuts is the same and no
        // recheck is needed.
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
        // Keys with no parsable shortcut stored, or with no action, are skipped.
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
        // Two keys storing the same shortcut give one entry, so the source is asked for it only
        // once.
        if (stored && std::find(shortcuts.begin(), shortcuts.end(), *stored) == shortcuts.end()) {
            shortcuts.push_back(*stored);
        }
    }
    return shortcuts;
}

std::optional<ShortcutRefusal> HotkeyBinder::refusal(std::string_view key) const {
    const auto binding =
        std::find_if(bindings_.begin(), bindings_.end(), [key](const Binding& bound) { return bound.key == key; });
    if (binding == bindings_.end()) return std::nullopt;
    const auto stored = Shortcut::fromValue(defaults_.object(binding->key));
    if (!stored) return std::nullopt;
    // What the desktop keeps wins over any answer from the source.
    if (kept_.keeps(*stored)) return ShortcutRefusal::KeptByGnome;
    for (const RefusedShortcut& refused : refused_.get()) {
        if (refused.shortcut == *stored) return refused.reason;
    }
    return std::nullopt;
}

void HotkeyBinder::refuse(std::vector<RefusedShortcut> refused) {
    // With no source, listened_ is empty, so every refusal is dropped.
    std::erase_if(refused, [this](const RefusedShortcut& one) {
        return std::find(listened_.begin(), listened_.end(), one.shortcut) == listened_.end();
    });
    refused_.set(std::move(refused));
}

void HotkeyBinder::keepForDesktop(DesktopKeptShortcuts kept) {
    // An unchanged value returns here, so observers of refused_ are not notified.
    if (kept == kept_) return;
    kept_ = std::move(kept);
    refuse(refused_.get());  // whoever shows the keys' states looks again
}

void HotkeyBinder::setSource(std::unique_ptr<GlobalShortcutSource> source) {
    source_ = std::move(source);
    // Refusals from the previous source are emptied before the new one is told anything.
    listened_.clear();
    refuse({});
    if (source_) {
        listened_ = boundShortcuts();
        source_->listen(listened_);
    }
}

void HotkeyBinder::shortcutsMayHaveChanged() {
    auto now = boundShortcuts();
    const bool changed = source_ && now != listened_;
    // listened_ is updated before refuse, so refusals of shortcuts that left the list are filtered
    // out.
    if (changed) listened_ = std::move(now);
    // A refusal of a shortcut no longer asked for is dropped, and a key given
    // another shortcut that is refused for one more key takes that state:
    // whoever shows the keys' states looks again either way.
    refuse(refused_.get());
    if (changed) source_->listen(listened_);
}

}  // namespace platform::ui
