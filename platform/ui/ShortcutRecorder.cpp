/*
 * Reads and writes the shortcut for its key directly in the user defaults and keeps no copy, so
 * shortcut() reflects what is stored at each call.
 */
#include "platform/ui/ShortcutRecorder.h"

#include "platform/foundation/UserDefaults.h"

namespace platform::ui {

void ShortcutRecorder::setAssociatedUserDefaultsKey(UserDefaults& defaults, std::string key) {
    // Only a pointer is kept; the recorder does not own the defaults.
    defaults_ = &defaults;
    key_ = std::move(key);
    announceChange();
}

std::optional<Shortcut> ShortcutRecorder::shortcut() const {
    if (defaults_ == nullptr || key_.empty()) {
        return std::nullopt;
    }
    return Shortcut::fromValue(defaults_->object(key_));
}

bool ShortcutRecorder::record(const Shortcut& shortcut) {
    if (!isEnabled() || defaults_ == nullptr || key_.empty()) {
        return false;
    }
    // Announces after storing so observers read the new value, then sends the action.
    defaults_->setObject(key_, shortcut.toValue());
    announceChange();
    sendAction();
    return true;
}

bool ShortcutRecorder::clear() {
    if (!isEnabled() || defaults_ == nullptr || key_.empty()) {
        return false;
    }
    defaults_->removeObject(key_);
    announceChange();
    sendAction();
    return true;
}

}  // namespace platform::ui
