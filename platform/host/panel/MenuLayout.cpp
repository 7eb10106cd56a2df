#include "platform/host/panel/MenuLayout.h"

#include <string_view>

#include "platform/ui/Button.h"
#include "platform/ui/Event.h"
#include "platform/ui/TextField.h"

namespace platform::host::panel {

namespace {

// Submenus deeper than this are left out (a menu holding itself would never end).
constexpr int kDeepestSubmenu = 8;

// The panel reads an underscore as the mark of an access key; doubled it is shown.
std::string panelLabel(std::string_view text) {
    std::string label;
    for (const char c : text) {
        if (c == '_') label += '_';
        label += c;
    }
    return label;
}

std::vector<std::vector<std::string>> shortcutOf(const ui::MenuItem& item) {
    if (item.keyEquivalent().empty()) return {};
    const uint64_t mask = item.keyEquivalentModifierMask();
    std::vector<std::string> keys;
    if (mask & ui::ModifierFlag::Control) keys.emplace_back("Control");
    if (mask & ui::ModifierFlag::Option) keys.emplace_back("Alt");
    if (mask & ui::ModifierFlag::Shift) keys.emplace_back("Shift");
    if (mask & ui::ModifierFlag::Command) keys.emplace_back("Super");
    keys.push_back(item.keyEquivalent());
    return {keys};
}

MenuProperties standardEntry(std::string_view label, bool enabled, bool visible) {
    return {{"type", std::string("standard")},
            {"label", panelLabel(label)},
            {"enabled", enabled},
            {"visible", visible},
            {"toggle-type", std::string()},
            {"toggle-state", int32_t{0}},
            {"children-display", std::string()},
            {"shortcut", std::vector<std::vector<std::string>>{}}};
}

}  // namespace

MenuLayoutChange compareLayouts(const MenuLayout& before, const MenuLayout& after) {
    MenuLayoutChange change;
    if (before.entries.size() != after.entries.size()) {
        change.structure = true;
        return change;
    }
    for (const auto& [id, entry] : after.entries) {
        const auto old = before.entries.find(id);
        if (old == before.entries.end() || old->second.children != entry.children) {
            change.structure = true;
            change.properties.clear();
            return change;
        }
        MenuProperties changed;
        for (const auto& [name, value] : entry.properties) {
            const auto was = old->second.properties.find(name);
            if (was == old->second.properties.end() || was->second != value) changed.emplace(name, value);
        }
        if (!changed.empty()) change.properties.emplace_back(id, std::move(changed));
    }
    return change;
}

MenuLayout MenuIds::layoutOf(const ui::Menu& menu) {
    MenuLayout layout;
    layout.entries[0].properties = {{"children-display", std::string("submenu")}};
    shown_.clear();
    addItems(menu, 0, layout, 0);
    // Forget the objects that are gone, so their addresses can be reused.
    std::erase_if(ids_, [](const auto& entry) { return entry.second.first.expired(); });
    return layout;
}

Ref<Object> MenuIds::shown(int32_t id) const {
    const auto found = shown_.find(id);
    return found == shown_.end() ? nullptr : found->second.lock();
}

int32_t MenuIds::idOf(const Ref<Object>& object) {
    auto& entry = ids_[object.get()];
    if (entry.first.expired() || entry.first.lock() != object) entry = {object, next_++};
    shown_[entry.second] = object;
    return entry.second;
}

void MenuIds::addItems(const ui::Menu& menu, int32_t parent, MenuLayout& layout, int depth) {
    for (const auto& item : menu.items()) {
        if (item->view()) {
            addControls(*item->view(), item->isEnabled(), !item->isHidden(), parent, layout);
            continue;
        }
        const int32_t id = idOf(item);
        layout.entries[parent].children.push_back(id);
        MenuEntry& entry = layout.entries[id];
        if (item->isSeparatorItem()) {
            entry.properties = {{"type", std::string("separator")}, {"visible", !item->isHidden()}};
            continue;
        }
        entry.properties = standardEntry(item->title(), item->isEnabled(), !item->isHidden());
        bool& ticked = ticked_[id];
        ticked = ticked || item->state() != 0;
        if (ticked) {
            entry.properties["toggle-type"] = std::string("checkmark");
            entry.properties["toggle-state"] = int32_t{item->state() == 1 ? 1 : item->state() == 0 ? 0 : -1};
        }
        entry.properties["shortcut"] = shortcutOf(*item);
        if (item->submenu() && depth < kDeepestSubmenu) {
            entry.properties["children-display"] = std::string("submenu");
            addItems(*item->submenu(), id, layout, depth + 1);
        }
    }
}

void MenuIds::addControls(const ui::View& view, bool enabled, bool visible, int32_t parent, MenuLayout& layout) {
    visible = visible && !view.isHidden();
    for (const auto& subview : view.subviews()) {
        addControls(*subview, enabled, visible, parent, layout);
    }
    const auto* control = dynamic_cast<const ui::Control*>(&view);
    if (control == nullptr) return;
    const Ref<Object> held = const_cast<ui::Control*>(control)->weak_from_this().lock();
    if (!held) return;
    const int32_t id = idOf(held);
    layout.entries[parent].children.push_back(id);
    MenuEntry& entry = layout.entries[id];
    if (const auto* button = dynamic_cast<const ui::Button*>(control)) {
        entry.properties = standardEntry(button->title(), enabled && button->isEnabled(), visible);
        if (button->buttonType() == ui::ButtonType::Switch || button->buttonType() == ui::ButtonType::Radio) {
            entry.properties["toggle-type"] =
                std::string(button->buttonType() == ui::ButtonType::Radio ? "radio" : "checkmark");
            entry.properties["toggle-state"] = int32_t{button->state() == ui::ControlState::On    ? 1
                                                       : button->state() == ui::ControlState::Off ? 0
                                                                                                  : -1};
        }
    } else {
        // A label: its text, never clickable.
        entry.properties = standardEntry(control->stringValue(), false, visible && !control->stringValue().empty());
    }
}

}  // namespace platform::host::panel
