// What the panel is sent of a menu and of the status image, without a bus.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/host/panel/MenuLayout.h"
#include "platform/host/panel/PanelIcon.h"
#include "platform/ui/Button.h"
#include "platform/ui/Event.h"
#include "platform/ui/TextField.h"

namespace {

namespace ui = platform::ui;
using platform::host::panel::compareLayouts;
using platform::host::panel::MenuIds;
using platform::host::panel::MenuLayout;
using platform::host::panel::MenuProperty;
using platform::host::panel::panelPixmaps;

// Keeps the menu together with references to the entries the tests later change or look up through
// ids.shown. A test can then alter one item and check how the layout follows.
struct Built {
    platform::Ref<ui::Menu> menu = std::make_shared<ui::Menu>();
    platform::Ref<ui::MenuItem> ticked, quit, hidden, opener, inner, viewItem;
    platform::Ref<ui::Button> box;
    platform::Ref<ui::TextField> details;
};

// A menu with every kind of entry: a ticked item, a separator, an item with a
// key, a hidden one, a submenu, and an item whose view holds a label and a box.
Built buildMenu() {
    Built b;
    // The underscore in this title must reach the panel doubled, as "Show__time".
    b.ticked = b.menu->addItemWithTitle("Show_time");
    b.ticked->setState(1);
    b.menu->addItem(ui::MenuItem::separator());
    // Only the key is set here, not a modifier mask, yet the layout test below expects this
    // shortcut to read Super and q.
    b.quit = b.menu->addItemWithTitle("Quit", {}, "q");
    b.hidden = b.menu->addItemWithTitle("Hidden");
    b.hidden->setHidden(true);
    b.opener = b.menu->addItemWithTitle("More");
    auto submenu = std::make_shared<ui::Menu>();
    b.inner = submenu->addItemWithTitle("Inner");
    b.opener->setSubmenu(submenu);
    // The view's two controls take the place of its item in the layout, so the item's own title,
    // "ignored", never reaches the panel.
    auto view = std::make_shared<ui::View>(platform::graphics::Rect{0, 0, 200, 44});
    b.details = ui::TextField::label("Details");
    view->addSubview(b.details);
    b.box = ui::Button::checkbox("Allow");
    view->addSubview(b.box);
    b.viewItem = ui::MenuItem::make("ignored");
    b.viewItem->setView(view);
    b.menu->addItem(b.viewItem);
    return b;
}

// at() throws if the entry or the property is missing. gtest reports the throw as a failed test
// instead of the test reading a default value.
const MenuProperty& property(const MenuLayout& layout, int32_t id, const std::string& name) {
    return layout.entries.at(id).properties.at(name);
}

TEST(PanelLayoutTest, KeyEquivalentsAreNamedAsThePanelNamesKeys) {
    struct KeyCase {
        const char* key;
        uint64_t modifiers;
        std::vector<std::string> shown;
    };
    // Punctuation keys are sent by name ("comma", "period"). Modifiers come before the key,
    // Control ahead of Shift.
    const KeyCase cases[] = {{",", ui::ModifierFlag::Control, {"Control", "comma"}},
                             {"q", ui::ModifierFlag::Control, {"Control", "q"}},
                             {".", ui::ModifierFlag::Control | ui::ModifierFlag::Shift, {"Control", "Shift", "period"}}};
    for (const KeyCase& c : cases) {
        ui::Menu menu;
        const auto item = menu.addItemWithTitle("Item", {}, c.key);
        item->setKeyEquivalentModifierMask(c.modifiers);
        MenuIds ids;
        // The root is entry 0, and the menu's single item is its first child.
        const MenuLayout layout = ids.layoutOf(menu);
        EXPECT_EQ(std::get<std::vector<std::vector<std::string>>>(
                      property(layout, layout.entries.at(0).children.at(0), "shortcut")),
                  (std::vector<std::vector<std::string>>{c.shown}))
            << c.key;
    }
}

TEST(PanelLayoutTest, EveryKindOfEntryIsDescribedAsThePanelReadsIt) {
    Built b = buildMenu();
    MenuIds ids;
    const MenuLayout layout = ids.layoutOf(*b.menu);
    const auto& top = layout.entries.at(0).children;
    // The order is ticked, separator, quit, hidden, opener, then the view's label and box in place
    // of the view's item.
    ASSERT_EQ(top.size(), 7u) << "six items, the view's two controls in place of its item";
    EXPECT_EQ(ids.shown(top[0]), b.ticked);
    EXPECT_EQ(std::get<std::string>(property(layout, top[0], "label")), "Show__time");
    EXPECT_EQ(std::get<std::string>(property(layout, top[0], "toggle-type")), "checkmark");
    EXPECT_EQ(std::get<int32_t>(property(layout, top[0], "toggle-state")), 1);
    EXPECT_EQ(std::get<std::string>(property(layout, top[1], "type")), "separator");
    EXPECT_EQ(std::get<std::vector<std::vector<std::string>>>(property(layout, top[2], "shortcut")),
              (std::vector<std::vector<std::string>>{{"Super", "q"}}));
    // Only the item with a key has a shortcut: an empty one is no valid key list.
    for (const auto& [id, entry] : layout.entries) {
        // The entries include the root and the submenu's items, so this checks every entry, not
        // just the top level.
        EXPECT_EQ(entry.properties.contains("shortcut"), id == top[2]) << id;
    }
    EXPECT_FALSE(std::get<bool>(property(layout, top[3], "visible")));
    EXPECT_EQ(std::get<std::string>(property(layout, top[4], "children-display")), "submenu");
    ASSERT_EQ(layout.entries.at(top[4]).children.size(), 1u);
    EXPECT_EQ(ids.shown(layout.entries.at(top[4]).children[0]), b.inner);
    EXPECT_EQ(std::get<std::string>(property(layout, top[5], "label")), "Details");
    // The view's label becomes an entry of its own and is disabled. The box next to it stays a
    // clickable checkmark.
    EXPECT_FALSE(std::get<bool>(property(layout, top[5], "enabled"))) << "a label is never clicked";
    EXPECT_EQ(ids.shown(top[6]), b.box);
    EXPECT_EQ(std::get<std::string>(property(layout, top[6], "toggle-type")), "checkmark");
    EXPECT_EQ(std::get<int32_t>(property(layout, top[6], "toggle-state")), 0);
}

TEST(PanelLayoutTest, ChangesAreTheChangedPropertiesOrTheWholeLayout) {
    Built b = buildMenu();
    MenuIds ids;
    const MenuLayout before = ids.layoutOf(*b.menu);
    // A second layout of the same menu by the same MenuIds reuses every id, so comparing the two
    // finds nothing.
    EXPECT_TRUE(compareLayouts(before, ids.layoutOf(*b.menu)).empty()) << "ids stay the same";

    // An unticked item keeps its check box, now empty.
    b.ticked->setState(0);
    b.quit->setEnabled(false);
    const MenuLayout unticked = ids.layoutOf(*b.menu);
    // Changes are listed in menu order: the ticked item's toggle-state first, then quit's enabled.
    // toggle-type is unchanged, so the first change holds one property only.
    const auto change = compareLayouts(before, unticked);
    EXPECT_FALSE(change.structure);
    ASSERT_EQ(change.properties.size(), 2u);
    EXPECT_EQ(change.properties[0].second.size(), 1u);
    EXPECT_EQ(std::get<int32_t>(change.properties[0].second.at("toggle-state")), 0);
    EXPECT_EQ(std::get<std::string>(property(unticked, change.properties[0].first, "toggle-type")), "checkmark");
    EXPECT_FALSE(std::get<bool>(change.properties[1].second.at("enabled")));
    EXPECT_TRUE(change.removed.empty());

    // A key taken away takes the shortcut with it; the panel hears the name.
    b.quit->setKeyEquivalent("");
    const MenuLayout keyless = ids.layoutOf(*b.menu);
    const auto dropped = compareLayouts(unticked, keyless);
    EXPECT_FALSE(dropped.structure);
    EXPECT_TRUE(dropped.properties.empty());
    // A property that disappears is reported in removed, by its name, and not among the changed
    // properties.
    ASSERT_EQ(dropped.removed.size(), 1u);
    EXPECT_EQ(dropped.removed[0].second, std::vector<std::string>{"shortcut"});
    EXPECT_FALSE(keyless.entries.at(dropped.removed[0].first).properties.contains("shortcut"));

    // Removing an item changes a children list, which the comparison reports as a new structure.
    b.menu->removeItem(b.hidden.get());
    EXPECT_TRUE(compareLayouts(unticked, ids.layoutOf(*b.menu)).structure);
    // Inserting at index 0 shifts every other top-level item down by one, which the last check
    // relies on.
    b.menu->insertItem(ui::MenuItem::make("New"), 0);
    // A new structure still tells what changed in the entries that stayed:
    // a panel may read it with only a few properties of the entries it knew.
    b.quit->setEnabled(true);
    const MenuLayout inserted = ids.layoutOf(*b.menu);
    // Of the entries that stayed, only quit changed (enabled again), so exactly one property
    // change accompanies the new structure.
    const auto restructured = compareLayouts(keyless, inserted);
    EXPECT_TRUE(restructured.structure);
    ASSERT_EQ(restructured.properties.size(), 1u);
    EXPECT_EQ(ids.shown(restructured.properties[0].first), b.quit);
    EXPECT_TRUE(std::get<bool>(restructured.properties[0].second.at("enabled")));
    EXPECT_EQ(ids.shown(inserted.entries.at(0).children[1]), b.ticked) << "an item keeps its id as others come";
}

// The changes since the last layout stand in for building it again each
// second: each change a layout would show is found, as the changed
// properties while every entry stays in place, and the layout kept up by
// them is the one built afresh.
TEST(PanelLayoutTest, ChangesSinceTheLastLayoutAreFoundWithoutBuildingItAgain) {
    Built b = buildMenu();
    MenuIds ids;
    MenuLayout layout = ids.layoutOf(*b.menu);
    // changesSince gives a value, possibly empty, when entries changed only in their properties.
    // It gives nullopt when the structure changed.
    ASSERT_TRUE(ids.changesSince(*b.menu, layout).has_value());
    EXPECT_TRUE(ids.changesSince(*b.menu, layout)->empty()) << "nothing changed";
    // Setting a title and a state to the values they already hold must not count as a change.
    b.quit->setTitle("Quit");
    b.box->setState(ui::ControlState::Off);
    EXPECT_TRUE(ids.changesSince(*b.menu, layout)->empty()) << "set to what it was";

    enum class Seen { Properties, Structure };
    const std::vector<std::tuple<const char*, Seen, std::function<void()>>> changes = {
        {"an item's title", Seen::Properties, [&] { b.quit->setTitle("Quit now"); }},
        {"an item's state", Seen::Properties, [&] { b.ticked->setState(0); }},
        {"an item enabled", Seen::Properties, [&] { b.quit->setEnabled(false); }},
        {"an item hidden", Seen::Properties, [&] { b.hidden->setHidden(false); }},
        {"a key", Seen::Properties, [&] { b.quit->setKeyEquivalent("w"); }},
        {"a key taken away", Seen::Properties, [&] { b.quit->setKeyEquivalent(""); }},
        {"a submenu's item", Seen::Properties, [&] { b.inner->setTitle("Inner two"); }},
        {"a box in a view", Seen::Properties, [&] { b.box->setState(ui::ControlState::On); }},
        {"a box's title", Seen::Properties, [&] { b.box->setTitle("Allow it"); }},
        {"a view hidden", Seen::Properties, [&] { b.box->setHidden(true); }},
        {"a label's text", Seen::Properties, [&] { b.details->setStringValue("Details 59"); }},
        {"a label emptied", Seen::Properties, [&] { b.details->setStringValue(""); }},
        {"a label given a second line", Seen::Structure, [&] { b.details->setStringValue("Details\nline"); }},
        {"a label's second line", Seen::Properties, [&] { b.details->setStringValue("Details\nline two"); }},
        {"a label back to one line", Seen::Structure, [&] { b.details->setStringValue("Details"); }},
        {"a view's item disabled", Seen::Properties, [&] { b.viewItem->setEnabled(false); }},
        {"a box shown again in a disabled view", Seen::Properties, [&] { b.box->setHidden(false); }},
        {"the view's item hidden", Seen::Properties, [&] { b.viewItem->setHidden(true); }},
        {"a label's text in a hidden view", Seen::Properties, [&] { b.details->setStringValue("Details 58"); }},
        {"an item moved down a level", Seen::Structure, [&] {
             // Moving quit into the submenu changes both children lists, so the change is
             // structural.
             b.menu->removeItem(b.quit.get());
             b.opener->submenu()->addItem(b.quit);
         }},
        {"an item in place of an alike one", Seen::Structure, [&] {
             // The new item has the same title in the same place, yet it is a different object, so
             // the change still counts as structural.
             b.opener->submenu()->removeItem(b.quit.get());
             b.quit = ui::MenuItem::make("Quit now");
             b.opener->submenu()->addItem(b.quit);
         }},
        {"a submenu taken away", Seen::Structure, [&] { b.opener->setSubmenu(nullptr); }},
        {"an item given a submenu", Seen::Structure, [&] { b.ticked->setSubmenu(std::make_shared<ui::Menu>()); }},
        {"an item added at the end", Seen::Structure, [&] { b.menu->addItemWithTitle("Last"); }},
    };
    // The changes pile up on one menu. For a property change, changesSince updates layout in
    // place, and the comparison with a fresh layout checks that. For a structural change, it
    // returns nullopt and the test rebuilds the layout itself.
    for (const auto& [what, seen, change] : changes) {
        SCOPED_TRACE(what);
        change();
        const auto found = ids.changesSince(*b.menu, layout);
        if (seen == Seen::Structure) {
            EXPECT_FALSE(found.has_value());
            layout = ids.layoutOf(*b.menu);
            continue;
        }
        ASSERT_TRUE(found.has_value());
        EXPECT_FALSE(found->empty());
        EXPECT_FALSE(found->structure);
        EXPECT_EQ(layout, ids.layoutOf(*b.menu)) << "kept up to the layout built afresh";
    }
    // An alike item in the place of one that is gone may take its address.
    EXPECT_FALSE(ids.anyShownGone());
    b.menu->removeItem(b.ticked.get());
    // The item has left the menu, so dropping the test's reference leaves it destroyed.
    // anyShownGone must now report this, and changesSince must refuse.
    b.ticked.reset();
    EXPECT_TRUE(ids.anyShownGone());
    EXPECT_FALSE(ids.changesSince(*b.menu, layout).has_value());
}

// A changed label costs its own entry, however long the menu: what changed
// marks itself as it announces the change, and nothing else is looked at. Of
// an entry whose words alone changed (a countdown's line of three, each
// second) only the labels of the changed lines are made, and only they are told.
TEST(PanelLayoutTest, AChangeLooksOnlyAtTheEntriesThatChanged) {
    Built b = buildMenu();
    // Forty more items make the menu long. The looked-at counts below staying at one or two show
    // that the cost of a change does not grow with the menu.
    for (int i = 0; i < 40; ++i) b.menu->addItemWithTitle("Item " + std::to_string(i));
    // Writes a three-line label in which only the middle line changes from call to call.
    const auto details = [&](const std::string& left) {
        b.details->setStringValue("Current session\n    " + left + " remaining\n    Started by hand");
    };
    details("5m 00s");
    // This label is never added to the menu, so its changes must not be looked at.
    const auto elsewhere = ui::TextField::label("In a window");
    MenuIds ids;
    MenuLayout layout = ids.layoutOf(*b.menu);
    const struct {
        const char* what;
        std::function<void()> change;
        // lookedAt is the number of entries this call of changesSince examined. described is the
        // number it described beyond their labels, which is zero where only words changed.
        size_t lookedAt;
        size_t described;
        std::vector<std::string> told;  // labels, or the names of other properties
    } cases[] = {
        {"nothing", [] {}, 0, 0, {}},
        {"a label outside the menu", [&] { elsewhere->setStringValue("Counting 1"); }, 0, 0, {}},
        {"a line of a label in an item's view", [&] { details("4m 59s"); }, 1, 0, {"    4m 59s remaining"}},
        {"the same label twice", [&] {
             // Two changes before one check: the entry is looked at once and only the last text is
             // told.
             details("4m 58s");
             details("4m 57s");
         }, 1, 0, {"    4m 57s remaining"}},
        {"a label and a submenu's item", [&] {
             details("4m 56s");
             b.inner->setTitle("Inner 56");
         }, 2, 0, {"    4m 56s remaining", "Inner 56"}},
        {"an item's title with an underscore", [&] { b.quit->setTitle("Quit_now"); }, 1, 0, {"Quit__now"}},
        {"an item disabled", [&] { b.quit->setEnabled(false); }, 1, 1, {"enabled"}},
        {"a box ticked", [&] { b.box->setState(ui::ControlState::On); }, 1, 1, {"toggle-state"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // The case expectations show the counters cover only this call. A running total would give
        // 2 in the "same label twice" case.
        const auto change = ids.changesSince(*b.menu, layout);
        ASSERT_TRUE(change.has_value());
        EXPECT_EQ(ids.entriesLookedAt(), c.lookedAt);
        EXPECT_EQ(ids.entriesDescribed(), c.described);
        std::vector<std::string> told;
        for (const auto& [id, properties] : change->properties) {
            for (const auto& [name, value] : properties) {
                // A label is told by its text and any other property by its name, so one list of
                // strings checks both.
                told.push_back(name == "label" ? std::get<std::string>(value) : name);
            }
        }
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(layout, ids.layoutOf(*b.menu));
    }
}

// A child without a label, such as a separator, is listed as "-".
std::vector<std::string> labelsOf(const MenuLayout& layout, int32_t parent) {
    std::vector<std::string> labels;
    for (const int32_t id : layout.entries.at(parent).children) {
        const auto& properties = layout.entries.at(id).properties;
        labels.push_back(properties.contains("label") ? std::get<std::string>(properties.at("label")) : "-");
    }
    return labels;
}

// A panel draws a label on one line (Plasma's shows only the middle one of
// three): each line is an entry, clicking any of a control's lines clicks it.
TEST(PanelLayoutTest, EachLineOfATextIsAnEntryOfItsOwn) {
    ui::Menu menu;
    auto view = std::make_shared<ui::View>(platform::graphics::Rect{0, 0, 200, 60});
    // The expected lines drop both the empty line inside the text and the one after the trailing
    // newline.
    auto details = ui::TextField::label("Current session\n    5m left\n\n    Started by hand\n");
    auto twoLines = ui::Button::push("End\nnow");
    view->addSubview(details);
    view->addSubview(twoLines);
    auto viewItem = ui::MenuItem::make("");
    viewItem->setView(view);
    menu.addItem(viewItem);
    const auto item = menu.addItemWithTitle("Quit\nKorvane");
    MenuIds ids;
    const MenuLayout layout = ids.layoutOf(menu);
    EXPECT_EQ(labelsOf(layout, 0), (std::vector<std::string>{"Current session", "    5m left", "    Started by hand",
                                                             "End", "now", "Quit", "Korvane"}));
    const auto& top = layout.entries.at(0).children;
    for (size_t i = 0; i < top.size(); ++i) {
        // The first three entries are the label's lines, which are disabled. The rest belong to
        // the button and the item, which can be clicked.
        const bool label = i < 3;
        EXPECT_EQ(std::get<bool>(property(layout, top[i], "enabled")), !label) << i;
        EXPECT_EQ(ids.shown(top[i]), label ? platform::Ref<platform::Object>(details)
                                     : i < 5 ? platform::Ref<platform::Object>(twoLines)
                                             : platform::Ref<platform::Object>(item))
            << i;
    }
}

// Where a panel gives an opened submenu only the height the menu's other
// rows leave, the items that share a fold title are one submenu under it.
TEST(PanelLayoutTest, ItemsThatShareAFoldTitleAreOneSubmenuWhereFolded) {
    ui::Menu menu;
    auto view = std::make_shared<ui::View>(platform::graphics::Rect{0, 0, 200, 60});
    auto details = ui::TextField::label("Current session\n    5m left");
    view->addSubview(details);
    auto viewItem = ui::MenuItem::make("");
    viewItem->setView(view);
    menu.addItem(viewItem);
    auto separator = ui::MenuItem::separator();
    menu.addItem(separator);
    const auto start = menu.addItemWithTitle("Start");
    auto box = ui::Button::checkbox("Allow");
    auto boxItem = ui::MenuItem::make("Allow");
    boxItem->setView(box);
    menu.addItem(boxItem);
    // The view, the separator and the box's item share one fold title, while Start does not, so
    // Start stays outside the fold.
    for (const auto& folded : {viewItem, separator, boxItem}) folded->setFoldTitle("Current session");

    MenuIds ids;
    EXPECT_EQ(labelsOf(ids.layoutOf(menu), 0),
              (std::vector<std::string>{"Current session", "    5m left", "-", "Start", "Allow"}))
        << "shown in place where not folded";
    ids.setFolding(true);
    MenuLayout layout = ids.layoutOf(menu);
    // Folded, the three items become one entry titled "Current session". Start follows it.
    ASSERT_EQ(labelsOf(layout, 0), (std::vector<std::string>{"Current session", "Start"}));
    const int32_t fold = layout.entries.at(0).children[0];
    EXPECT_EQ(std::get<std::string>(property(layout, fold, "children-display")), "submenu");
    EXPECT_TRUE(std::get<bool>(property(layout, fold, "enabled")));
    EXPECT_EQ(ids.shown(fold), nullptr) << "the fold itself does nothing when clicked";
    // The view's first line matches the fold title, so it is left out inside the fold.
    EXPECT_EQ(labelsOf(layout, fold), (std::vector<std::string>{"    5m left", "-", "Allow"}))
        << "its title is not said twice";

    // A line of the fold changes in place; the fold goes when all it holds is hidden.
    details->setStringValue("Current session\n    4m left");
    // Changing the second line is a property change, so the layout is updated in place.
    ASSERT_TRUE(ids.changesSince(menu, layout).has_value());
    EXPECT_EQ(layout, ids.layoutOf(menu));
    // The separator stays unhidden, yet the fold turns invisible: a separator alone does not keep
    // it shown.
    for (const auto& folded : {viewItem, boxItem}) folded->setHidden(true);
    const auto hidden = ids.changesSince(menu, layout);
    ASSERT_TRUE(hidden.has_value());
    // The fold's visibility is a property change, so the kept layout already shows it without a
    // rebuild.
    EXPECT_FALSE(std::get<bool>(property(layout, fold, "visible")));
    EXPECT_EQ(layout, ids.layoutOf(menu));
}

// A 10×10 half-transparent red image. The pixmaps come at the heights in kPanelIconHeights, the
// first 16×16, with four bytes per pixel in A, R, G, B order.
TEST(PanelLayoutTest, TheIconIsUnpremultipliedArgbInNetworkOrderAndTemplatesTakeThePanelsColour) {
    const auto image = platform::graphics::Image::make({10, 10}, [](platform::graphics::Context& ctx) {
        ctx.setFillColor({1.0, 0.0, 0.0, 0.5});
        ctx.fillRect({0, 0, 10, 10});
        return true;
    });
    const auto pixmaps = panelPixmaps(*image, ui::Appearance::Dark, false);
    ASSERT_EQ(pixmaps.size(), std::size(platform::host::panel::kPanelIconHeights));
    EXPECT_EQ(pixmaps[0].width, 16);
    EXPECT_EQ(pixmaps[0].height, 16);
    ASSERT_EQ(pixmaps[0].argb.size(), 16u * 16u * 4u);
    const std::vector<uint8_t> first(pixmaps[0].argb.begin(), pixmaps[0].argb.begin() + 4);
    // Alpha 0.5 gives 128, within one for rounding. Red stays 255, where a premultiplied pixel
    // would hold about 128.
    EXPECT_NEAR(first[0], 128, 1);
    EXPECT_EQ(first[1], 255) << "red at full strength, not premultiplied";
    EXPECT_EQ(first[2], 0);
    EXPECT_EQ(first[3], 0);

    image->setTemplate(true);
    // The third argument dims the icon, halving alpha from about 128 to about 64, as checked
    // below.
    const auto dark = panelPixmaps(*image, ui::Appearance::Dark, true);
    const auto light = panelPixmaps(*image, ui::Appearance::Light, false);
    EXPECT_NEAR(dark[0].argb[0], 64, 1) << "dimmed to half";
    // A template's colour is replaced by grey whose lightness follows the appearance, so the red
    // channel no longer shows.
    EXPECT_EQ(dark[0].argb[1], dark[0].argb[3]) << "a template is grey";
    EXPECT_GT(dark[0].argb[1], 200) << "light on a dark panel";
    EXPECT_LT(light[0].argb[1], 60) << "dark on a light panel";
}

}  // namespace
