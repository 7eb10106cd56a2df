#include "platform/host/panel/MenuLayout.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/Event.h"
#include "platform/ui/TextField.h"

namespace platform::host::panel {

// What one entry shows, read in place: a menu item, or a control of an
// item's view.
struct ShownEntry {
    enum class Toggle { None, Checkmark, Radio };
    const ui::MenuItem* item = nullptr;
    const ui::Control* control = nullptr;
    bool separator = false;
    std::string_view label;
    // A label's text, which its control hands out as a copy: held here, so
    // the entry can be copied.
    std::optional<std::string> labelText;
    std::string_view text() const { return labelText ? std::string_view(*labelText) : label; }
    // A line of the text that is left out: the title of the fold shown
    // above it, which would otherwise be said twice.
    std::string_view omittedLine;
    // The first item of a fold, for the entry that opens the fold.
    const ui::MenuItem* foldOf = nullptr;
    bool enabled = true;
    bool visible = true;
    // For controls; an item is a checkmark from its first tick on.
    Toggle toggle = Toggle::None;
    int state = 0;  // 1 on, 0 off, -1 mixed
    bool submenu = false;
    // A control's view as enabled and visible as its item and superviews make it.
    bool inheritedEnabled = true;
    bool inheritedVisible = true;
};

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

// A panel draws an entry's label on one line (one shows only the middle of
// several): each line of a text is an entry of its own, empty lines and the
// omitted one left out.
std::vector<std::string_view> linesOf(const ShownEntry& shown) {
    std::vector<std::string_view> lines;
    if (shown.separator) return lines;
    const std::string_view text = shown.text();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!line.empty() && line != shown.omittedLine) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The entries a text takes: one even when no line is left.
size_t entriesOf(const ShownEntry& shown) { return std::max<size_t>(1, linesOf(shown).size()); }

// The panel names keys as the keyboard's key names: a punctuation key by its
// name ("comma"), a letter or digit as itself.
std::string panelKeyName(const std::string& key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kNamed{{
        {",", "comma"}, {".", "period"}, {"/", "slash"}, {";", "semicolon"}, {"'", "apostrophe"},
        {"-", "minus"}, {"=", "equal"}, {"[", "bracketleft"}, {"]", "bracketright"}, {" ", "space"},
    }};
    for (const auto& [character, name] : kNamed) {
        if (key == character) return std::string(name);
    }
    return key;
}

// Empty for an item without a key: such an item carries no shortcut at all.
std::vector<std::vector<std::string>> shortcutOf(const ui::MenuItem& item) {
    if (item.keyEquivalent().empty()) return {};
    const uint64_t mask = item.keyEquivalentModifierMask();
    std::vector<std::string> keys;
    if (mask & ui::ModifierFlag::Control) keys.emplace_back("Control");
    if (mask & ui::ModifierFlag::Option) keys.emplace_back("Alt");
    if (mask & ui::ModifierFlag::Shift) keys.emplace_back("Shift");
    if (mask & ui::ModifierFlag::Command) keys.emplace_back("Super");
    keys.push_back(panelKeyName(item.keyEquivalent()));
    return {keys};
}

// What a control of an item's view shows, in a view as enabled and visible
// as given.
ShownEntry controlEntry(const ui::Control& control, bool enabled, bool visible) {
    ShownEntry entry;
    entry.control = &control;
    if (const auto* button = dynamic_cast<const ui::Button*>(&control)) {
        entry.label = button->title();
        entry.enabled = enabled && button->isEnabled();
        entry.visible = visible;
        if (button->buttonType() == ui::ButtonType::Switch || button->buttonType() == ui::ButtonType::Radio) {
            entry.toggle = button->buttonType() == ui::ButtonType::Radio ? ShownEntry::Toggle::Radio
                                                                         : ShownEntry::Toggle::Checkmark;
            entry.state = button->state() == ui::ControlState::On    ? 1
                          : button->state() == ui::ControlState::Off ? 0
                                                                     : -1;
        }
    } else {
        // A label: its text, never clickable.
        entry.labelText = control.stringValue();
        entry.enabled = false;
        entry.visible = visible && !entry.labelText->empty();
    }
    return entry;
}

// What a menu item at a depth of submenus shows.
ShownEntry itemEntry(const ui::MenuItem& item, int depth) {
    ShownEntry entry;
    entry.item = &item;
    entry.separator = item.isSeparatorItem();
    entry.label = item.title();
    entry.enabled = item.isEnabled();
    entry.visible = !item.isHidden();
    entry.state = item.state();
    entry.submenu = !entry.separator && item.submenu() && depth < kDeepestSubmenu;
    return entry;
}

// Walks a menu as the panel shows it: open(entry) for each entry, then that
// entry's submenu, then close(); holds(object) for each menu, view and item
// that holds others (a submenu, a view, subviews), whose changes may move
// entries or change what several show. The whole layout and the changes
// since it both read the menu through this one walk, so they cannot disagree.
template <typename Open, typename Close, typename Holds>
void walkControls(const ui::View& view, bool enabled, bool visible, std::string_view omitted, const Open& open,
                  const Close& close, const Holds& holds) {
    const auto* control = dynamic_cast<const ui::Control*>(&view);
    if (control == nullptr || !view.subviews().empty()) holds(view);
    const bool inherited = visible;
    visible = visible && !view.isHidden();
    for (const auto& subview : view.subviews()) {
        walkControls(*subview, enabled, visible, omitted, open, close, holds);
    }
    if (control == nullptr) return;
    // Its own hidden flag is read again with it.
    ShownEntry entry = controlEntry(*control, enabled, visible);
    entry.omittedLine = omitted;
    entry.inheritedEnabled = enabled;
    entry.inheritedVisible = inherited;
    open(entry);
    close();
}

template <typename Open, typename Close, typename Holds>
void walkMenu(const ui::Menu& menu, int depth, bool fold, const Open& open, const Close& close, const Holds& holds);

template <typename Open, typename Close, typename Holds>
void walkItem(const ui::MenuItem& item, int depth, std::string_view omitted, const Open& open, const Close& close,
              const Holds& holds) {
    if (item.view()) {
        holds(item);
        walkControls(*item.view(), item.isEnabled(), !item.isHidden(), omitted, open, close, holds);
        return;
    }
    ShownEntry entry = itemEntry(item, depth);
    entry.omittedLine = omitted;
    if (item.submenu()) holds(item);
    open(entry);
    if (entry.submenu) walkMenu(*item.submenu(), depth + 1, false, open, close, holds);
    close();
}

// With fold, the top-level items that share a fold title are walked as the
// one entry of their fold, at the place of the first, holding them. Each
// folded item holds entries: a change of any (hidden, shown) walks again.
template <typename Open, typename Close, typename Holds>
void walkMenu(const ui::Menu& menu, int depth, bool fold, const Open& open, const Close& close, const Holds& holds) {
    holds(menu);
    std::set<std::string_view> folded;
    const auto& items = menu.items();
    for (const auto& item : items) {
        const std::string& title = item->foldTitle();
        if (!fold || title.empty()) {
            walkItem(*item, depth, {}, open, close, holds);
            continue;
        }
        if (!folded.insert(title).second) continue;
        ShownEntry entry;
        entry.foldOf = item.get();
        entry.label = title;
        entry.submenu = true;
        entry.visible = false;
        for (const auto& member : items) {
            if (member->foldTitle() != title) continue;
            holds(*member);
            entry.visible = entry.visible || (!member->isHidden() && !member->isSeparatorItem());
        }
        open(entry);
        for (const auto& member : items) {
            if (member->foldTitle() == title) walkItem(*member, depth + 1, title, open, close, holds);
        }
        close();
    }
}

MenuProperties standardEntry(std::string_view label, bool enabled, bool visible) {
    return {{"type", std::string("standard")},
            {"label", panelLabel(label)},
            {"enabled", enabled},
            {"visible", visible},
            {"toggle-type", std::string()},
            {"toggle-state", int32_t{0}},
            {"children-display", std::string()}};
}

// FNV-1a over what the walk reads.
class Fingerprint {
public:
    void addText(std::string_view bytes) {
        for (const char c : bytes) mix(static_cast<unsigned char>(c));
        mix(0xff);
    }
    template <typename T>
    void addValue(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "only plain values are hashed by their bytes");
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof value; ++i) mix(bytes[i]);
    }
    uint64_t value() const { return hash_; }

private:
    void mix(unsigned char byte) { hash_ = (hash_ ^ byte) * 0x100000001b3ULL; }
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// What an entry shows, its object and place left out.
uint64_t printOf(const ShownEntry& shown) {
    Fingerprint print;
    print.addText(shown.text());
    print.addValue(std::array<int, 6>{shown.separator, shown.enabled, shown.visible, static_cast<int>(shown.toggle),
                                      shown.state, shown.submenu});
    if (shown.item) {
        print.addText(shown.item->keyEquivalent());
        print.addValue(shown.item->keyEquivalentModifierMask());
    }
    return print.value();
}

// What an entry shows besides the words of its lines: all of the print but
// the text, and whether the text is empty or its every line left out (which
// hides the entry).
uint64_t lookOf(const ShownEntry& shown, const std::vector<std::string_view>& lines) {
    Fingerprint look;
    look.addValue(std::array<int, 8>{shown.separator, shown.enabled, shown.visible, static_cast<int>(shown.toggle),
                                     shown.state, shown.submenu, lines.empty(), shown.text().empty()});
    if (shown.item) {
        look.addText(shown.item->keyEquivalent());
        look.addValue(shown.item->keyEquivalentModifierMask());
    }
    return look.value();
}

// A fold's entry stands for its first item's fold title.
const void* objectOf(const ShownEntry& shown) {
    if (shown.foldOf) return &shown.foldOf->foldTitle();
    return shown.item ? static_cast<const void*>(shown.item) : static_cast<const void*>(shown.control);
}

uint64_t changeCountOf(const ShownEntry& shown) {
    return shown.item ? shown.item->changeCount() : shown.control ? shown.control->changeCount() : 0;
}

// The properties of one entry that stayed: the new values, and the names it
// no longer has.
void compareEntries(int32_t id, const MenuEntry& before, const MenuEntry& after, MenuLayoutChange& change) {
    MenuProperties changed;
    for (const auto& [name, value] : after.properties) {
        const auto was = before.properties.find(name);
        if (was == before.properties.end() || was->second != value) changed.emplace(name, value);
    }
    if (!changed.empty()) change.properties.emplace_back(id, std::move(changed));
    std::vector<std::string> gone;
    for (const auto& [name, value] : before.properties) {
        if (!after.properties.contains(name)) gone.push_back(name);
    }
    if (!gone.empty()) change.removed.emplace_back(id, std::move(gone));
}

// What the panel is told of one entry, its first line; an item once ticked
// keeps its check box. A text whose every line is left out shows nothing.
MenuProperties propertiesOf(const ShownEntry& shown, const std::vector<std::string_view>& lines, bool& ticked) {
    if (shown.separator) return {{"type", std::string("separator")}, {"visible", shown.visible}};
    const bool allOmitted = lines.empty() && !shown.text().empty();
    MenuProperties properties =
        standardEntry(lines.empty() ? std::string_view() : lines.front(), shown.enabled, shown.visible && !allOmitted);
    ShownEntry::Toggle toggle = shown.toggle;
    if (shown.item) {
        ticked = ticked || shown.state != 0;
        if (ticked) toggle = ShownEntry::Toggle::Checkmark;
        if (auto shortcut = shortcutOf(*shown.item); !shortcut.empty()) properties["shortcut"] = std::move(shortcut);
    }
    if (toggle != ShownEntry::Toggle::None) {
        properties["toggle-type"] = std::string(toggle == ShownEntry::Toggle::Radio ? "radio" : "checkmark");
        properties["toggle-state"] = int32_t{shown.state};
    }
    if (shown.submenu) properties["children-display"] = std::string("submenu");
    return properties;
}

}  // namespace

MenuLayoutChange compareLayouts(const MenuLayout& before, const MenuLayout& after) {
    MenuLayoutChange change;
    change.structure = before.entries.size() != after.entries.size();
    for (const auto& [id, entry] : after.entries) {
        const auto old = before.entries.find(id);
        if (old == before.entries.end()) {
            change.structure = true;
            continue;
        }
        change.structure = change.structure || old->second.children != entry.children;
        compareEntries(id, old->second, entry, change);
    }
    return change;
}

MenuIds::MenuIds() {
    changeObserver_ = ui::observeInterfaceChanges([this](const ui::ChangeCount* changed) { mark(changed); });
}

MenuIds::~MenuIds() { ui::unobserveInterfaceChanges(changeObserver_); }

MenuLayout MenuIds::layoutOf(const ui::Menu& menu) {
    MenuLayout layout;
    layout.entries[0].properties = {{"children-display", std::string("submenu")}};
    shown_.clear();
    walked_.clear();
    holders_.clear();
    indexWalked();
    counted_ = true;
    std::vector<int32_t> parents{0};
    const auto open = [&](const ShownEntry& shown) {
        const Ref<Object> held = shown.foldOf ? const_cast<ui::MenuItem*>(shown.foldOf)->shared_from_this()
                                 : shown.item ? const_cast<ui::MenuItem*>(shown.item)->shared_from_this()
                                              : const_cast<ui::Control*>(shown.control)->weak_from_this().lock();
        const auto lines = linesOf(shown);
        // A fold's entry takes its first item's spare id 0, a text's further lines 1, 2, ...
        const int32_t id = !held ? -1 : shown.foldOf ? spareId(held, 0) : idOf(held);
        counted_ = counted_ && held != nullptr;
        Walked walked;
        walked.object = objectOf(shown);
        walked.depth = parents.size();
        walked.submenu = shown.submenu;
        walked.print = printOf(shown);
        walked.look = lookOf(shown, lines);
        walked.id = id;
        walked.item = shown.item;
        walked.control = shown.control;
        walked.omittedLine = std::string(shown.omittedLine);
        walked.lines = std::max<size_t>(1, lines.size());
        walked.inheritedEnabled = shown.inheritedEnabled;
        walked.inheritedVisible = shown.inheritedVisible;
        walked.alive = held;
        walked.changes = changeCountOf(shown);
        parents.push_back(id);
        if (id >= 0) {
            auto& siblings = layout.entries[parents[parents.size() - 2]].children;
            siblings.push_back(id);
            layout.entries[id].properties = propertiesOf(shown, lines, ticked_[id]);
            for (size_t line = 1; line < lines.size(); ++line) {
                const int32_t lineId = spareId(held, line);
                if (!shown.foldOf) shown_[lineId] = held;
                siblings.push_back(lineId);
                layout.entries[lineId].properties = standardEntry(lines[line], shown.enabled, shown.visible);
                walked.lineIds.push_back(lineId);
            }
        }
        walked_.push_back(std::move(walked));
    };
    walkMenu(menu, 0, fold_, open, [&] { parents.pop_back(); },
             [&](const ui::ChangeCount& holder) { holders_.insert(&holder); });
    indexWalked();
    // Forget the objects that are gone, so their addresses can be reused.
    std::erase_if(ids_, [this](const auto& entry) {
        const bool gone = entry.second.first.expired();
        if (gone) spareIds_.erase(entry.first);
        return gone;
    });
    return layout;
}

// A change no one object holds (a window coming or going) changes nothing
// the menu shows.
void MenuIds::mark(const ui::ChangeCount* changed) {
    if (changed == nullptr) return;
    if (holders_.contains(changed)) holderMarked_ = true;
    const auto [first, last] = entryAt_.equal_range(changed);
    for (auto at = first; at != last; ++at) {
        if (!std::exchange(walked_[at->second].marked, true)) marked_.push_back(at->second);
    }
}

void MenuIds::indexWalked() {
    entryAt_.clear();
    marked_.clear();
    holderMarked_ = false;
    for (size_t index = 0; index < walked_.size(); ++index) {
        Walked& walked = walked_[index];
        walked.marked = false;
        const ui::ChangeCount* counted = walked.item ? static_cast<const ui::ChangeCount*>(walked.item) : walked.control;
        if (counted) entryAt_.emplace(counted, index);
    }
}

// Every line stays an entry of its own: a text whose count of lines changed
// is never noted here, the menu is then read again whole.
void MenuIds::noteChanges(Walked& walked, const ShownEntry& shown, MenuLayout& layout, MenuLayoutChange& change) {
    walked.changes = changeCountOf(shown);
    const uint64_t print = printOf(shown);
    if (print == walked.print) return;
    walked.print = print;
    if (walked.id < 0) return;
    const auto lines = linesOf(shown);
    // Only words changed (a countdown's line, each second): the labels of
    // the lines that changed are all there is to read and tell.
    const uint64_t look = lookOf(shown, lines);
    if (look == walked.look) {
        if (!shown.separator) noteLabels(walked, lines, layout, change);
        return;
    }
    walked.look = look;
    ++entriesDescribed_;
    const auto note = [&](int32_t id, MenuProperties properties) {
        MenuEntry& entry = layout.entries[id];
        compareEntries(id, entry, MenuEntry{properties, {}}, change);
        entry.properties = std::move(properties);
    };
    note(walked.id, propertiesOf(shown, lines, ticked_[walked.id]));
    for (size_t line = 1; line < lines.size() && line <= walked.lineIds.size(); ++line) {
        note(walked.lineIds[line - 1], standardEntry(lines[line], shown.enabled, shown.visible));
    }
}

void MenuIds::noteLabels(const Walked& walked, const std::vector<std::string_view>& lines, MenuLayout& layout,
                         MenuLayoutChange& change) {
    for (size_t line = 0; line == 0 || (line < lines.size() && line <= walked.lineIds.size()); ++line) {
        const int32_t id = line == 0 ? walked.id : walked.lineIds[line - 1];
        std::string label = line < lines.size() ? panelLabel(lines[line]) : std::string();
        MenuProperty& shown = layout.entries[id].properties["label"];
        if (const auto* was = std::get_if<std::string>(&shown); was != nullptr && *was == label) continue;
        shown = label;
        change.properties.emplace_back(id, MenuProperties{{"label", std::move(label)}});
    }
}

bool MenuIds::changedEntriesOnly(MenuLayout& layout, MenuLayoutChange& change) {
    if (!counted_ || holderMarked_) return false;
    // Each entry that changed, read alone; all are known to be in their
    // places before any is noted.
    const auto readAgain = [](const Walked& walked) {
        ShownEntry shown = walked.item ? itemEntry(*walked.item, static_cast<int>(walked.depth) - 1)
                                       : controlEntry(*walked.control, walked.inheritedEnabled,
                                                      walked.inheritedVisible && !walked.control->isHidden());
        shown.omittedLine = walked.omittedLine;
        return shown;
    };
    // A marked entry may have changed back, or been read already.
    const auto changedSince = [](const Walked& walked) {
        return (walked.item ? walked.item->changeCount() : walked.control->changeCount()) != walked.changes;
    };
    for (const size_t index : marked_) {
        const Walked& walked = walked_[index];
        ++lookedAt_;
        if (walked.alive.expired()) return false;
        if (!changedSince(walked)) continue;
        // A submenu, subviews or lines that came: entries may have come with them.
        const ShownEntry shown = readAgain(walked);
        if (shown.submenu != walked.submenu || entriesOf(shown) != walked.lines ||
            (walked.control && !walked.control->subviews().empty())) {
            return false;
        }
    }
    for (const size_t index : marked_) {
        Walked& walked = walked_[index];
        walked.marked = false;
        if (changedSince(walked)) noteChanges(walked, readAgain(walked), layout, change);
    }
    marked_.clear();
    return true;
}

std::optional<MenuLayoutChange> MenuIds::changesSince(const ui::Menu& menu, MenuLayout& layout) {
    lookedAt_ = 0;
    entriesDescribed_ = 0;
    MenuLayoutChange change;
    if (changedEntriesOnly(layout, change)) return change;
    if (anyShownGone()) return std::nullopt;
    std::unordered_set<const ui::ChangeCount*> holders;
    size_t at = 0;
    size_t depth = 1;
    bool moved = false;
    const auto open = [&](const ShownEntry& shown) {
        ++depth;
        if (moved) return;
        if (at == walked_.size() || walked_[at].object != objectOf(shown) || walked_[at].depth != depth - 1 ||
            walked_[at].submenu != shown.submenu || walked_[at].lines != entriesOf(shown)) {
            moved = true;
            return;
        }
        ++lookedAt_;
        Walked& last = walked_[at++];
        last.inheritedEnabled = shown.inheritedEnabled;
        last.inheritedVisible = shown.inheritedVisible;
        noteChanges(last, shown, layout, change);
    };
    walkMenu(menu, 0, fold_, open, [&] { --depth; },
             [&](const ui::ChangeCount& holder) { holders.insert(&holder); });
    if (moved || at != walked_.size()) return std::nullopt;
    holders_ = std::move(holders);
    indexWalked();
    return change;
}

Ref<Object> MenuIds::shown(int32_t id) const {
    const auto found = shown_.find(id);
    return found == shown_.end() ? nullptr : found->second.lock();
}

bool MenuIds::anyShownGone() const {
    return std::any_of(walked_.begin(), walked_.end(),
                       [](const Walked& walked) { return walked.id >= 0 && walked.alive.expired(); });
}

int32_t MenuIds::idOf(const Ref<Object>& object) {
    auto& entry = ids_[object.get()];
    if (entry.first.expired() || entry.first.lock() != object) {
        entry = {object, next_++};
        spareIds_.erase(object.get());
    }
    shown_[entry.second] = object;
    return entry.second;
}

int32_t MenuIds::spareId(const Ref<Object>& object, size_t slot) {
    idOf(object);  // its ids go when it goes
    auto& spares = spareIds_[object.get()];
    const auto found = spares.find(slot);
    if (found != spares.end()) return found->second;
    return spares[slot] = next_++;
}

void MenuIds::setFolding(bool fold) {
    if (fold == fold_) return;
    fold_ = fold;
    // Nothing stays in place: the next change reads the menu whole.
    walked_.clear();
    holders_.clear();
    indexWalked();
    counted_ = false;
}

}  // namespace platform::host::panel
