/*
 * Turns GNOME's binding strings into shortcuts of the program. A binding is a run of "<Modifier>"
 * names followed by one key name; both are matched in any letter case against small tables, and
 * any name outside them yields no shortcut. gnomeKeptShortcuts gathers each readable binding once,
 * and marks every Command shortcut as kept when the overlay key is a Super key.
 */
#include "platform/host/hotkeys/GnomeKeyBindings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

#include "platform/ui/Event.h"
#include "platform/ui/KeyPress.h"

namespace platform::host {

namespace {

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast keeps tolower defined for bytes above 127.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The value a table gives a name, its letters in any case.
template <size_t N>
std::optional<std::uint32_t> valueNamed(const std::array<std::pair<std::string_view, std::uint32_t>, N>& table,
                                        std::string_view name) {
    for (const auto& [known, value] : table) {
        if (sameLetters(name, known)) return value;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> modifierState(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::uint32_t>, 9> kModifiers{{
        {"Shift", ui::KeyState::Shift},
        {"Control", ui::KeyState::Control},
        {"Ctrl", ui::KeyState::Control},
        {"Ctl", ui::KeyState::Control},
        {"Primary", ui::KeyState::Control},
        {"Alt", ui::KeyState::Mod1},
        {"Mod1", ui::KeyState::Mod1},
        {"Super", ui::KeyState::Mod4},
        {"Mod4", ui::KeyState::Mod4},
    }};
    return valueNamed(kModifiers, name);
}

std::optional<std::uint32_t> keySymbolNamed(std::string_view name) {
    // A single letter or digit stands for itself: its character code is taken as the key symbol.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return static_cast<std::uint32_t>(name[0]);
    }
    static constexpr std::array<std::pair<std::string_view, std::uint32_t>, 5> kKeys{{
        {"space", ui::KeySymbol::Space},
        {"Return", ui::KeySymbol::Return},
        {"Tab", ui::KeySymbol::Tab},
        {"BackSpace", ui::KeySymbol::BackSpace},
        {"KP_Enter", ui::KeySymbol::KeypadEnter},
    }};
    return valueNamed(kKeys, name);
}

}  // namespace

std::optional<ui::Shortcut> shortcutOfGnomeBinding(std::string_view binding) {
    std::uint32_t state = 0;
    // "<Primary><Shift>Tab": '>' at 8 gives "Primary", so Control; 9 characters go; then "Shift"
    // adds Shift; "Tab" is left for the key.
    while (!binding.empty() && binding.front() == '<') {
        const size_t end = binding.find('>');
        if (end == std::string_view::npos) return std::nullopt;
        const auto modifier = modifierState(binding.substr(1, end - 1));
        if (!modifier) return std::nullopt;  // Hyper, Meta: no shortcut of ours holds them
        state |= *modifier;
        binding.remove_prefix(end + 1);
    }
    // An empty rest, as in "<Super>", matches no key and gives nothing.
    const auto symbol = keySymbolNamed(binding);
    if (!symbol) return std::nullopt;
    // Read as a recorder reads the press of those keys; GNOME names the
    // unshifted key of a letter, so Shift is a modifier here.
    return ui::recorderKeyOf({*symbol, state}).shortcut;
}

ui::DesktopKeptShortcuts gnomeKeptShortcuts(const GnomeKeyReading& reading) {
    ui::DesktopKeptShortcuts kept;
    // Any other overlay key, or none, leaves everyShortcutWith at zero.
    if (reading.overlayKey == "Super_L" || reading.overlayKey == "Super_R") {
        kept.everyShortcutWith = ui::ModifierFlag::Command;
    }
    for (const std::string& binding : reading.bindings) {
        const auto shortcut = shortcutOfGnomeBinding(binding);
        // Bindings that name the same keys, such as "<Control>a" and "<Primary>a", are kept only
        // once.
        if (shortcut && std::find(kept.shortcuts.begin(), kept.shortcuts.end(), *shortcut) == kept.shortcuts.end()) {
            kept.shortcuts.push_back(*shortcut);
        }
    }
    return kept;
}

}  // namespace platform::host
