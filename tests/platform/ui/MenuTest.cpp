// Menus as the user tracks them, and the status item that opens them.
#include "platform/ui/Menu.h"
#include "platform/ui/StatusBar.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui::testing {
namespace {

// Records each delegate callback together with whether the run loop was in event-tracking mode at
// that moment. std::to_string of the bool writes "1" or "0".
struct RecordingDelegate : MenuDelegate {
    RunLoop* loop = nullptr;
    std::vector<std::string> events;
    void menuWillOpen(Menu& menu) override {
        events.push_back("will open, tracking " + std::to_string(loop->currentMode() == RunLoopMode::EventTracking));
        // Removing tag -99 while the menu opens is why its index reads -1 after openMenu.
        menu.removeItem(menu.itemWithTag(-99).get());  // menus change while they open
    }
    void menuDidClose(Menu&) override {
        events.push_back("did close, tracking " + std::to_string(loop->currentMode() == RunLoopMode::EventTracking));
    }
};

class MenuTest : public UiFixture {
protected:
    // Tags -98, 1, 2 and -99 sit at indexes 0 to 3. Each action appends its tag to delegate.events
    // whatever delegate the menu has, so tests that swap the delegate still see the actions.
    MenuTest() {
        delegate.loop = &runLoop;
        menu->setDelegate(&delegate);
        for (int64_t tag : {-98, 1, 2, -99}) {
            auto item = menu->addItemWithTitle("Item " + std::to_string(tag), Action([this, tag](Object*) {
                                                   delegate.events.push_back("action " + std::to_string(tag));
                                               }));
            item->setTag(tag);
        }
    }
    // Clears the menu's pointer to the delegate member before the fixture's members are destroyed.
    ~MenuTest() override { menu->setDelegate(nullptr); }

    RecordingDelegate delegate;
    Ref<Menu> menu = std::make_shared<Menu>("Status");
};

TEST_F(MenuTest, DidCloseComesBeforeTheChosenItemsAction) {
    ASSERT_TRUE(user.openMenu(menu));
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(menu->indexOfItemWithTag(-99), -1);
    // An item that is not in the menu cannot be chosen, and the menu stays open for the real
    // choice.
    EXPECT_FALSE(user.chooseItem(MenuItem::make("not in the menu")));
    ASSERT_TRUE(user.chooseItemWithTag(2));
    EXPECT_FALSE(menu->isOpen());
    // Neither callback saw the loop in tracking mode, and "did close" comes before "action 2".
    EXPECT_EQ(delegate.events,
              (std::vector<std::string>{"will open, tracking 0", "did close, tracking 0", "action 2"}));
}

TEST_F(MenuTest, AnItemTakenOutAsTheMenuClosesStillActs) {
    struct RemovingDelegate : MenuDelegate {
        // The remover replaces the recording delegate, so delegate.events holds only actions from
        // here on.
        void menuDidClose(Menu& closed) override { closed.removeItem(closed.itemWithTag(2).get()); }
    } remover;
    menu->setDelegate(&remover);
    ASSERT_TRUE(user.openMenu(menu));
    ASSERT_TRUE(user.chooseItemWithTag(2));
    // The item is gone, yet its action ran: an item removed as the menu closes still acts.
    EXPECT_EQ(menu->indexOfItemWithTag(2), -1);
    EXPECT_EQ(delegate.events.back(), "action 2");
}

TEST_F(MenuTest, CancellingTrackingClosesWithoutAnAction) {
    // Only two events follow, so this call made no close callback while the menu was closed.
    menu->cancelTracking();  // harmless while closed
    ASSERT_TRUE(user.openMenu(menu));
    menu->cancelTracking();
    EXPECT_FALSE(app.menuTracking().isTracking());
    EXPECT_EQ(runLoop.currentMode(), RunLoopMode::Default);
    EXPECT_EQ(delegate.events.back(), "did close, tracking 0");
    EXPECT_EQ(delegate.events.size(), 2u);
}

TEST_F(MenuTest, AKeyEquivalentChoosesItsItemWithTheKeyPressAsCurrentEvent) {
    menu->itemWithTag(1)->setKeyEquivalent("x");
    std::optional<Event> eventAtClose;
    struct CloseWatcher : MenuDelegate {
        Application* app;
        std::optional<Event>* seen;
        void menuDidClose(Menu&) override { *seen = app->currentEvent(); }
    } watcher;
    watcher.app = &app;
    watcher.seen = &eventAtClose;
    menu->setDelegate(&watcher);

    ASSERT_TRUE(user.openMenu(menu));
    // With Option the key equivalent does not match, so the menu stays open for the next press.
    EXPECT_FALSE(user.pressKeyInMenu("x", ModifierFlag::Option));  // wrong modifier: nothing
    ASSERT_TRUE(user.pressKeyInMenu("x", ModifierFlag::CommandPressed));
    // The delegate saw the key press as the application's current event during the close.
    ASSERT_TRUE(eventAtClose);
    EXPECT_EQ(eventAtClose->type, EventType::KeyDown);
    EXPECT_EQ(eventAtClose->keyCode, 7);
    EXPECT_TRUE(eventAtClose->hasModifier(ModifierFlag::Command));
    // The action recorded here belongs to tag 1, the item given the key equivalent "x".
    EXPECT_EQ(delegate.events.back(), "action 1");
}

TEST_F(MenuTest, ItemLookupAndEditing) {
    // The menu is never opened here, so tag -99 is still present and the tags sit at indexes 0 to
    // 3.
    EXPECT_EQ(menu->indexOfItemWithTag(2), 2);
    EXPECT_EQ(menu->itemAtIndex(7), nullptr);
    // Index 9 is past the end of the four items, so the insert fails.
    EXPECT_FALSE(menu->insertItem(MenuItem::separator(), 9));
    auto separator = MenuItem::separator();
    separator->setTag(-999);
    ASSERT_TRUE(menu->insertItem(separator, 1));
    EXPECT_EQ(separator->menu(), menu.get());
    EXPECT_EQ(menu->itemAtIndex(0)->tag(), -98);

    auto other = std::make_shared<Menu>();
    // An item belongs to one menu at a time: adding it here takes it out of the first menu and
    // changes menu().
    other->addItem(separator);  // moves
    EXPECT_EQ(menu->indexOfItemWithTag(-999), -1);
    EXPECT_EQ(separator->menu(), other.get());
    EXPECT_FALSE(menu->removeItemAtIndex(-1));
}

class StatusItemTest : public UiFixture {
protected:
    Ref<StatusItem> item = app.statusBar().statusItemWithLength(StatusItem::VariableLength);
};

TEST_F(StatusItemTest, TheClicksEventTellsTheButtonAndTheModifiers) {
    auto& button = *item->button();
    // The button acts on both left and right mouse-up. The action records the application's
    // current event, which is the click.
    button.setSendActionOn(EventMask::LeftMouseUp | EventMask::RightMouseUp);
    button.setButtonType(ButtonType::MomentaryChange);
    std::vector<Event> seen;
    button.setAction([&](Object*) { seen.push_back(*app.currentEvent()); });

    ASSERT_TRUE(user.clickStatusItem(*item));
    ASSERT_TRUE(user.clickStatusItem(*item, MouseButton::Right));
    ASSERT_TRUE(user.clickStatusItem(*item, MouseButton::Left, ModifierFlag::Control));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, EventType::LeftMouseUp);
    EXPECT_EQ(static_cast<int>(seen[1].type), 4);
    EXPECT_EQ(seen[2].modifierFlags, ModifierFlag::Control);

    // With only left mouse-up selected, the right click still succeeds as a click but sends no
    // action.
    button.setSendActionOn(EventMask::LeftMouseUp);
    ASSERT_TRUE(user.clickStatusItem(*item, MouseButton::Right));
    EXPECT_EQ(seen.size(), 3u);  // a right click no longer acts
}

TEST_F(StatusItemTest, AnAttachedMenuOpensInsteadOfTheAction) {
    int actions = 0;
    item->button()->setAction([&](Object*) { ++actions; });
    auto menu = std::make_shared<Menu>();
    menu->addItemWithTitle("Quit");
    item->setMenu(menu);
    // With a menu attached, the click opens the menu instead of running the action. actions stays
    // 0 until the menu is removed.
    ASSERT_TRUE(item->button()->performClick());  // code simulating the click
    EXPECT_TRUE(menu->isOpen());
    // The placement records which status item the menu opened from.
    EXPECT_EQ(app.menuTracking().lastPlacement()->statusItem, item.get());
    user.closeMenu();
    item->setMenu(nullptr);
    ASSERT_TRUE(user.clickStatusItem(*item));
    EXPECT_EQ(actions, 1);

    item->button()->setImage(graphics::Image::make({18, 15}, [](graphics::Context&) { return true; }));
    item->button()->image()->setTemplate(true);
    // Appearing disabled only changes the look; the button stays enabled.
    item->button()->setAppearsDisabled(true);
    EXPECT_TRUE(item->button()->isEnabled());
    // The button belongs to the status item's own window.
    EXPECT_EQ(item->button()->window(), item->window().get());
}

}  // namespace
}  // namespace platform::ui::testing
