#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Observable.h"
#include "platform/ui/DesktopKeptShortcuts.h"
#include "platform/ui/GlobalShortcutSource.h"
#include "platform/ui/Shortcut.h"

namespace platform {
class UserDefaults;
}

namespace platform::ui {

// Runs an action when the shortcut stored under a user-defaults key is
// pressed anywhere on the desktop. The key is read at the moment of the
// press, so a shortcut recorded later takes effect without binding again.
//
// The desktop's source of presses, once given, is told the stored shortcuts of
// the bound keys, again whenever a binding or one of those shortcuts changes;
// what it answers it could not catch is kept as the state of the keys whose
// shortcuts those are, until it catches them after all.
class HotkeyBinder {
public:
    explicit HotkeyBinder(UserDefaults& defaults);
    ~HotkeyBinder();
    HotkeyBinder(const HotkeyBinder&) = delete;
    HotkeyBinder& operator=(const HotkeyBinder&) = delete;

    // A key bound again gets the new action.
    void bind(std::string key, std::function<void()> action);
    void unbind(const std::string& key);
    std::vector<std::string> boundKeys() const;

    // A shortcut was pressed: runs, in binding order, the action of every key
    // whose stored shortcut it is. Answers how many ran.
    size_t press(const Shortcut& shortcut);

    // The stored shortcuts of the bound keys, each once, in binding order.
    std::vector<Shortcut> boundShortcuts() const;
    void setSource(std::unique_ptr<GlobalShortcutSource> source);
    // Whether the desktop delivers global shortcuts at all: true until the
    // host finds that it does not.
    Observable<bool>& offeredByDesktop() { return offered_; }

    // The source's latest answer: these of the shortcuts it was told it does
    // not deliver. Only those it is still told count.
    void refuse(std::vector<RefusedShortcut> refused);
    // What the running desktop keeps for itself, as its settings say now
    // (nothing where the host knows of no such settings).
    void keepForDesktop(DesktopKeptShortcuts kept);
    const DesktopKeptShortcuts& keptByDesktop() const { return kept_; }
    // Why the desktop does not deliver the shortcut stored under the bound
    // key; nothing where it does, or has not said otherwise. Keys the desktop
    // keeps for itself say so, whatever the source answered.
    std::optional<ShortcutRefusal> refusal(std::string_view key) const;
    // Set whenever a refusal comes or goes, what the desktop keeps changes, or
    // a bound key's shortcut changes.
    Observable<std::vector<RefusedShortcut>>& refusedByDesktop() { return refused_; }

private:
    void shortcutsMayHaveChanged();

    struct Binding {
        std::string key;
        std::function<void()> action;
    };

    UserDefaults& defaults_;
    std::vector<Binding> bindings_;
    std::unique_ptr<GlobalShortcutSource> source_;
    std::vector<Shortcut> listened_;  // what the source was told last
    Observable<bool> offered_{true};
    Observable<std::vector<RefusedShortcut>> refused_;
    DesktopKeptShortcuts kept_;
    std::uint64_t defaultsObserver_ = 0;
};

}  // namespace platform::ui
