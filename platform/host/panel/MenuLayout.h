#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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
    MenuIds();
    ~MenuIds();
    MenuIds(const MenuIds&) = delete;
    MenuIds& operator=(const MenuIds&) = delete;

    MenuLayout layoutOf(const ui::Menu& menu);
    // What changed since the last layout when every entry stayed in its place:
    // the changed properties of those entries, also put into the layout.
    // Nothing when an entry came, went or moved: the layout is then taken
    // again whole. The objects of the last layout mark themselves as they
    // announce a change: while no menu, view or item holding entries did,
    // only the marked entries are looked at, else the menu is read once;
    // either way only the changed entries are built, and of an entry whose
    // words alone changed only the labels of its changed lines, so a
    // countdown's text changing each second costs one label, however long
    // the menu.
    std::optional<MenuLayoutChange> changesSince(const ui::Menu& menu, MenuLayout& layout);
    // How many entries the last changesSince looked at, and how many of
    // them it described again whole: an entry whose words alone changed is
    // not, only the labels of its changed lines are made.
    size_t entriesLookedAt() const { return lookedAt_; }
    size_t entriesDescribed() const { return entriesDescribed_; }
    // Whether the menu may show something else than in the last layout: an
    // object of it announced a change since, or its changes cannot be counted.
    bool mayHaveChanged() const { return !counted_ || holderMarked_ || !marked_.empty(); }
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
        // The print without the words of its lines.
        uint64_t look = 0;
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
        // Announced a change since it was last looked at.
        bool marked = false;
    };
    int32_t idOf(const Ref<Object>& shown);
    // Further ids of an object, by slot, as long-lived as its own.
    int32_t spareId(const Ref<Object>& shown, size_t slot);
    // The changes of the entries whose own count changed, read alone, into
    // change; false (nothing read) when the menu must be walked.
    bool changedEntriesOnly(MenuLayout& layout, MenuLayoutChange& change);
    void noteChanges(Walked& walked, const ShownEntry& shown, MenuLayout& layout, MenuLayoutChange& change);
    // The new labels of an entry's lines whose words alone changed.
    void noteLabels(const Walked& walked, const std::vector<std::string_view>& lines, MenuLayout& layout,
                    MenuLayoutChange& change);
    // Marks what of the last layout announced a change.
    void mark(const ui::ChangeCount* changed);
    // Knows the objects of the entries just read, none marked.
    void indexWalked();

    std::map<const Object*, std::pair<std::weak_ptr<Object>, int32_t>> ids_;
    std::map<const Object*, std::map<size_t, int32_t>> spareIds_;
    std::map<int32_t, std::weak_ptr<Object>> shown_;
    // Items once shown with a tick keep their check box when it goes.
    std::map<int32_t, bool> ticked_;
    int32_t next_ = 1;
    // The entries of the last layout in the order the menu is read.
    std::vector<Walked> walked_;
    // The entries of the last layout by their objects, the menus, items and
    // views that hold entries (a submenu, a view, subviews), and what of
    // them announced a change since: while no holder did, every entry is
    // where it was and shows what it did, bar the marked entries' changes.
    std::unordered_multimap<const ui::ChangeCount*, size_t> entryAt_;
    std::unordered_set<const ui::ChangeCount*> holders_;
    std::vector<size_t> marked_;
    bool holderMarked_ = false;
    size_t lookedAt_ = 0;
    size_t entriesDescribed_ = 0;
    uint64_t changeObserver_ = 0;
    // Whether every object read could be held, so its changes can be counted.
    bool counted_ = false;
    bool fold_ = false;
};

}  // namespace platform::host::panel
