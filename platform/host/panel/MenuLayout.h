#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/Menu.h"

namespace platform::host::panel {

// A menu as the panel's menu protocol describes it: every entry an id (0 is
// the menu itself) with named properties and the ids of its children. Taken
// on the main thread, then handed to the bus as plain data.
using MenuProperty = std::variant<std::string, int32_t, bool, std::vector<std::vector<std::string>>>;
using MenuProperties = std::map<std::string, MenuProperty>;

struct MenuEntry {
    MenuProperties properties;
    std::vector<int32_t> children;
    bool operator==(const MenuEntry&) const = default;
};

struct MenuLayout {
    std::map<int32_t, MenuEntry> entries;
    bool operator==(const MenuLayout&) const = default;
};

// What changed between two layouts: the structure (an entry came, went or
// moved), or only properties of entries that stayed: new values, and names
// an entry no longer has (the panel then takes the property's default).
struct MenuLayoutChange {
    bool structure = false;
    std::vector<std::pair<int32_t, MenuProperties>> properties;
    std::vector<std::pair<int32_t, std::vector<std::string>>> removed;
    bool empty() const { return !structure && properties.empty() && removed.empty(); }
};
MenuLayoutChange compareLayouts(const MenuLayout& before, const MenuLayout& after);

// The entries of a menu with ids that stay the same for as long as what they
// show lives. An entry shows a menu item, or a control of an item's own view
// (a check box, a button, a label): the panel draws no views, so each control
// of one becomes an entry of its own.
class MenuIds {
public:
    MenuLayout layoutOf(const ui::Menu& menu);
    // What changed since the last layout when every entry stayed in its place:
    // the changed properties of those entries, also put into the layout.
    // Nothing when an entry came, went or moved: the layout is then taken
    // again whole. Reads the menu once and builds only the changed entries, so
    // a countdown's text changing each second costs next to nothing.
    std::optional<MenuLayoutChange> changesSince(const ui::Menu& menu, MenuLayout& layout);
    // The menu item or control of an id of the last layout; empty when gone.
    Ref<Object> shown(int32_t id) const;
    // Whether an object of the last layout is gone: a new one may have taken
    // its address, which the fingerprint cannot tell apart.
    bool anyShownGone() const;

private:
    // An entry as last read: its object, its place (the depth of its menu,
    // whether it opens a submenu) and a print of what it showed.
    struct Walked {
        const void* object = nullptr;
        size_t depth = 0;
        bool submenu = false;
        uint64_t print = 0;
        int32_t id = -1;
    };

    int32_t idOf(const Ref<Object>& shown);

    std::map<const Object*, std::pair<std::weak_ptr<Object>, int32_t>> ids_;
    std::map<int32_t, std::weak_ptr<Object>> shown_;
    // Items once shown with a tick keep their check box when it goes.
    std::map<int32_t, bool> ticked_;
    int32_t next_ = 1;
    // The entries of the last layout in the order the menu is read.
    std::vector<Walked> walked_;
};

}  // namespace platform::host::panel
