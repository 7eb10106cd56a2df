#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ui/GlobalShortcutSource.h"
#include "platform/ui/HotkeyBinder.h"

namespace platform::sim {

// The desktop's side of the global hotkeys on the simulated host: told the
// shortcuts to catch, it answers at once which of them it refuses (those
// another program holds, say), as a desktop answers each attempt.
class SimShortcutSource final : public ui::GlobalShortcutSource {
public:
    explicit SimShortcutSource(ui::HotkeyBinder& binder) : binder_(binder) {}

    // Refused for the reason from the next attempt on.
    void refuse(const ui::Shortcut& shortcut, ui::ShortcutRefusal reason) {
        release(shortcut);
        refusing_.push_back({shortcut, reason});
    }
    // Delivered from the next attempt on.
    void release(const ui::Shortcut& shortcut) {
        std::erase_if(refusing_, [&shortcut](const ui::RefusedShortcut& one) { return one.shortcut == shortcut; });
    }
    // The same shortcuts caught again, as after a change of the keyboard.
    void catchAgain() { listen(told_); }

    void listen(const std::vector<ui::Shortcut>& shortcuts) override {
        told_ = shortcuts;
        std::vector<ui::RefusedShortcut> refused;
        for (const ui::RefusedShortcut& one : refusing_) {
            if (std::find(told_.begin(), told_.end(), one.shortcut) != told_.end()) refused.push_back(one);
        }
        binder_.refuse(std::move(refused));
    }

private:
    ui::HotkeyBinder& binder_;
    std::vector<ui::RefusedShortcut> refusing_;
    std::vector<ui::Shortcut> told_;
};

}  // namespace platform::sim
