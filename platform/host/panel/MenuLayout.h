#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/Changes.h"
#include "platform/ui/Menu.h"

namespace platform::ui {
class Control;
}  // namespace platform::ui

namespace platform::host::panel {

// What one entry shows, read in place (MenuLayout.cpp).
struct ShownEntry;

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

// What changed between two layouts: whether the structure did (an entry
// came, went or moved), and the properties of the entries in both: new
// values, and names an entry no longer has (the panel then takes the
// property's default). A panel may read a new structure with only a few
// properties of the entries it knew, so those changes are told with it.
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
    // again whole. While no menu, view or item holding entries changed, only
    // the entries whose objects counted a change are read; else the menu is
    // read once; either way only the changed entries are built, so a
    // countdown's text changing each second costs next to nothing.
    std::optional<MenuLayoutChange> changesSince(const ui::Menu& menu, MenuLayout& layout);
    // Whether the top-level items that share a fold title are shown as one
    // submenu (for a panel that gives an opened submenu only the height
    // left below the menu's other rows); the next layout is taken whole.
    void setFolding(bool fold);
    // The menu item or control of an id of the last layout; empty when gone.
    Ref<Object> shown(int32_t id) const;
    // Whether an object of the last layout is gone: a new one may have taken
    // its address, which the fingerprint cannot tell apart.
    bool anyShownGone() const;

private:
    // An entry as last read: its object, its place (the depth of its menu,
    // whether it opens a submenu), a print of what it showed and the object's
    // count of changes then; for a control, how enabled and visible its item
    // and superviews made it. An entry whose count stayed showed no change.
    struct Walked {
        const void* object = nullptr;
        size_t depth = 0;
        bool submenu = false;
        uint64_t print = 0;
        int32_t id = -1;
        const ui::MenuItem* item = nullptr;
        const ui::Control* control = nullptr;
        // The line left out of its text, and how many lines it showed, each
        // an entry: the first with id, the others with lineIds.
        std::string omittedLine;
        size_t lines = 0;
        std::vector<int32_t> lineIds;
        bool inheritedEnabled = true;
        bool inheritedVisible = true;
        std::weak_ptr<Object> alive;
        uint64_t changes = 0;
    };
    // A menu, item or view that holds entries (a submenu, a view, subviews),
    // with its count of changes when last read: while none of these changed,
    // every entry is where it was and shows what it did, bar its own changes.
    struct Holder {
        const ui::ChangeCount* counted = nullptr;
        std::weak_ptr<const Object> alive;
        uint64_t changes = 0;
    };

    int32_t idOf(const Ref<Object>& shown);
    // Further ids of an object, by slot, as long-lived as its own.
    int32_t spareId(const Ref<Object>& shown, size_t slot);
    // The changes of the entries whose own count changed, read alone, into
    // change; false (nothing read) when the menu must be walked.
    bool changedEntriesOnly(MenuLayout& layout, MenuLayoutChange& change);
    void noteChanges(Walked& walked, const ShownEntry& shown, MenuLayout& layout, MenuLayoutChange& change);

    std::map<const Object*, std::pair<std::weak_ptr<Object>, int32_t>> ids_;
    std::map<const Object*, std::map<size_t, int32_t>> spareIds_;
    std::map<int32_t, std::weak_ptr<Object>> shown_;
    // Items once shown with a tick keep their check box when it goes.
    std::map<int32_t, bool> ticked_;
    int32_t next_ = 1;
    // The entries of the last layout in the order the menu is read.
    std::vector<Walked> walked_;
    std::vector<Holder> holders_;
    // Whether every object read could be held, so its changes can be counted.
    bool counted_ = false;
    bool fold_ = false;
};

}  // namespace platform::host::panel
