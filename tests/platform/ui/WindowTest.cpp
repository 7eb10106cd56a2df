// Windows, sheets, popovers and screens.
#include "platform/ui/ArrayController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popover.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui::testing {
namespace {

class WindowTest : public UiFixture {
protected:
    // The default frame lies well inside the simulated main screen.
    Ref<Window> makeWindow(graphics::Rect frame = {100, 100, 400, 300}) { return std::make_shared<Window>(app, frame); }
};

TEST_F(WindowTest, KeyChangesReachTheDelegateAndTheCentre) {
    struct Delegate : WindowDelegate {
        std::vector<std::string> events;
        void windowDidBecomeKey(Window& w) override { events.push_back("key " + w.title()); }
        void windowDidResignKey(Window& w) override { events.push_back("resign " + w.title()); }
        void windowWillClose(Window& w) override { events.push_back("close " + w.title()); }
    } delegate;
    auto& posted = record(localCenter);
    auto prefs = makeWindow();
    auto about = makeWindow();
    prefs->setTitle("prefs");
    about->setTitle("about");
    prefs->setDelegate(&delegate);
    about->setDelegate(&delegate);

    // A window that is not on screen cannot take key status, so this call changes nothing and
    // tells no one.
    prefs->makeKeyWindow();  // not visible yet: nothing
    EXPECT_EQ(app.keyWindow(), nullptr);
    prefs->makeKeyAndOrderFront();
    // Making the second window key first resigns the first, which is why "resign prefs" comes
    // between the two "key" events.
    about->makeKeyAndOrderFront();
    about->close();
    EXPECT_FALSE(about->isVisible());
    // Closing tells of the close before the resignation, and key status does not fall back to the
    // other window.
    EXPECT_EQ(app.keyWindow(), nullptr);
    EXPECT_EQ(delegate.events,
              (std::vector<std::string>{"key prefs", "resign prefs", "key about", "close about", "resign about"}));
    EXPECT_EQ(posted, (std::vector<std::string>{"WindowDidBecomeKey", "WindowDidResignKey", "WindowDidBecomeKey",
                                                "WindowWillClose", "WindowDidResignKey"}));
    // The delegate lives on this test's stack, so it is detached before that stack frame goes
    // away.
    prefs->setDelegate(nullptr);
    about->setDelegate(nullptr);
}

TEST_F(WindowTest, SheetsEndWithTheirResponse) {
    auto prefs = makeWindow();
    auto sheet = makeWindow({0, 0, 300, 120});
    auto& posted = record(localCenter);
    std::vector<int64_t> responses;
    ASSERT_TRUE(prefs->beginSheet(sheet, [&](int64_t code) { responses.push_back(code); }));
    // Beginning a sheet that is already attached fails and leaves the first completion handler in
    // place.
    EXPECT_FALSE(prefs->beginSheet(sheet));  // already attached
    EXPECT_EQ(prefs->attachedSheet(), sheet);
    EXPECT_TRUE(sheet->isSheet());
    EXPECT_TRUE(sheet->isVisible());

    EXPECT_TRUE(app.endSheet(*sheet, kModalResponseStop));
    // Only the first endSheet runs the handler; a second one on a detached sheet returns false.
    EXPECT_FALSE(app.endSheet(*sheet, kModalResponseStop));
    EXPECT_EQ(responses, (std::vector<int64_t>{kModalResponseStop}));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(prefs->attachedSheet(), nullptr);
    // The sheet becomes key while attached and resigns when it ends, and these posts sit between
    // the begin and end notices.
    EXPECT_EQ(posted, (std::vector<std::string>{"WindowWillBeginSheet", "WindowDidBecomeKey", "WindowDidResignKey",
                                                "WindowDidEndSheet"}));
}

TEST_F(WindowTest, EscapePressesTheCancelButtonAndIsTheWindowManagersCloseOfASheet) {
    auto prefs = makeWindow();
    auto sheet = makeWindow({0, 0, 300, 120});
    auto cancel = Button::push("Cancel");
    // The escape character makes this button the one pressed by Escape, and closing the sheet
    // through the window manager takes the same route.
    cancel->setKeyEquivalent("\x1b");
    int cancels = 0;
    cancel->setAction([&](Object*) {
        ++cancels;
        app.endSheet(*sheet, kModalResponseAbort);
    });
    auto inner = std::make_shared<View>(graphics::Rect{0, 0, 300, 120});
    // The button sits inside a nested view, so the key-equivalent search has to reach below the
    // content view's direct subviews.
    inner->addSubview(cancel);
    sheet->contentView()->addSubview(inner);
    ASSERT_TRUE(prefs->beginSheet(sheet));

    EXPECT_FALSE(user.pressKey(*sheet, "\r")) << "no button for Return";
    cancel->setEnabled(false);
    EXPECT_FALSE(user.pressKey(*sheet, "\x1b")) << "a disabled button is not pressed";
    cancel->setEnabled(true);
    // Closing the sheet presses Cancel, and its action ends the sheet; the single count shows the
    // earlier refused Escape did not fire it.
    EXPECT_TRUE(user.closeWindow(*sheet));
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(sheet->isSheet());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(user.pressKey(*sheet, "\x1b")) << "a hidden window hears no keys";
}

TEST_F(WindowTest, ACheckBoxColumnSwitchesTheRowsValueThenActs) {
    ArrayController<Value> rows;
    // The second row is not a dictionary, so it holds no cell to tick.
    rows.setContent({Value::dictionary({{"Name", "A"}, {"Enabled", true}}), Value("not a record")});
    TableView table;
    table.bind(&rows);
    table.addColumnsWithIdentifiers({"Name", "Enabled"});
    const auto& box = table.tableColumns()[1];
    std::vector<bool> heard;
    box->setAction(Action([&](Object* sender) {
        EXPECT_EQ(sender, &table);
        // The action reads false from a row stored as true, so the value is switched before the
        // action runs.
        heard.push_back(rows.content()[0]["Enabled"].boolOr(true));
    }));
    EXPECT_FALSE(user.clickCheckBox(table, 0, "Enabled")) << "a text column holds no box";
    box->setCellKind(TableCellKind::CheckBox);
    EXPECT_TRUE(user.clickCheckBox(table, 0, "Enabled"));
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(table.isCellTicked(0, *box));
    table.tableColumns()[0]->setCellText([](const Value& row) { return row["Name"].stringOr("") + "!"; });
    EXPECT_EQ(table.cellText(0, *table.tableColumns()[0]), "A!");
    // A row with no record, one past the end and a negative row all refuse the click.
    for (const int64_t row : {int64_t{1}, int64_t{2}, int64_t{-1}}) {
        EXPECT_FALSE(user.clickCheckBox(table, row, "Enabled")) << row;
    }
    table.setEnabled(false);
    EXPECT_FALSE(user.clickCheckBox(table, 0, "Enabled"));
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(WindowTest, ChildWindowsFollowTheirParentAndFramesRecordAnimation) {
    auto parent = makeWindow();
    auto child = makeWindow({120, 365, 16, 16});
    parent->orderFront();
    parent->addChildWindow(child);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->parentWindow(), parent.get());
    // Ordering the parent out hides its child with it.
    parent->orderOut();
    EXPECT_FALSE(child->isVisible());
    parent->removeChildWindow(child.get());
    EXPECT_TRUE(parent->childWindows().empty());

    parent->setFrame({100, 0, 500, 400}, true);
    ASSERT_TRUE(parent->lastFrameChange());
    EXPECT_TRUE(parent->lastFrameChange()->animated);
    // The content view keeps the window's size with its origin at zero.
    EXPECT_EQ(parent->contentView()->frame(), (graphics::Rect{0, 0, 500, 400}));

    parent->center();  // in the main screen's visible frame (1440 x 876)
    // Centering in the 1440 x 876 frame gives (1440 - 500) / 2 = 470 and (876 - 400) / 2 = 238.
    EXPECT_EQ(parent->frame().origin(), (graphics::Point{470, 238}));
}

// The nearest appearance set wins: the view's own, then its window's, then the application's.
TEST_F(WindowTest, AppearanceComesFromTheViewTheWindowOrTheApplication) {
    auto window = makeWindow();
    auto label = std::make_shared<View>();
    window->contentView()->addSubview(label);
    EXPECT_EQ(label->window(), window.get());
    EXPECT_EQ(label->effectiveAppearance(), Appearance::Light);
    auto& themes = record(distributedCenter);
    user.switchAppearance(Appearance::Dark);
    EXPECT_EQ(label->effectiveAppearance(), Appearance::Dark);
    EXPECT_EQ(themes, (std::vector<std::string>{"AppleInterfaceThemeChangedNotification"}));
    window->setAppearance(Appearance::Light);
    EXPECT_EQ(label->effectiveAppearance(), Appearance::Light);
    label->setAppearance(Appearance::Dark);
    EXPECT_EQ(label->effectiveAppearance(), Appearance::Dark);
}

// Each test gets a 300 by 200 content view and a 30 by 22 anchor view to show the popover against.
class PopoverTest : public UiFixture {
protected:
    PopoverTest() {
        popover->setContentViewController(
            std::make_shared<ViewController>(std::make_shared<View>(graphics::Rect{0, 0, 300, 200})));
        anchor->setFrame({0, 0, 30, 22});
    }
    Ref<Popover> popover = std::make_shared<Popover>(app);
    Ref<View> anchor = std::make_shared<View>();
};

TEST_F(PopoverTest, ATransientPopoverClosesOnAClickOutsideAndPostsInOrder) {
    popover->setBehavior(PopoverBehavior::Transient);
    auto& posted = record(localCenter);
    popover->show(anchor->bounds(), anchor, RectEdge::MinY);
    // A second show while shown posts nothing more, so one will-show and one did-show appear in
    // the list.
    popover->show(anchor->bounds(), anchor, RectEdge::MinY);  // shown already: no second will-show
    EXPECT_TRUE(popover->isShown());
    EXPECT_TRUE(popover->window()->isVisible());
    EXPECT_EQ(popover->window()->contentView(), popover->contentViewController()->view());
    // A transient popover closes on a click outside and posts only did-close.
    user.clickOutside();
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(posted, (std::vector<std::string>{"PopoverWillShow", "PopoverDidShow", "PopoverDidClose"}));
}

TEST_F(PopoverTest, OnlyTransientPopoversCloseWhenTheApplicationLosesFocus) {
    auto applicationDefined = std::make_shared<Popover>(app);
    popover->setBehavior(PopoverBehavior::Transient);
    popover->show(anchor->bounds(), anchor, RectEdge::MinY);
    applicationDefined->show(anchor->bounds(), anchor, RectEdge::MaxX);
    app.activate();
    ASSERT_TRUE(app.isActive());

    // Switching to this other launched application is what makes this one inactive.
    auto other = workspace.applicationLaunched(appInfo(4242, "Finder", "com.example.finder"));
    ASSERT_TRUE(user.switchToApplication(*other));
    EXPECT_FALSE(app.isActive());
    EXPECT_FALSE(popover->isShown());
    EXPECT_TRUE(applicationDefined->isShown());
    user.clickOutside();
    // An application-defined popover ignores both losing focus and clicks outside, and closes only
    // when told to.
    EXPECT_TRUE(applicationDefined->isShown());
    applicationDefined->close();
    EXPECT_TRUE(app.shownPopovers().empty());
}

TEST(ScreensTest, TheMouseIsOnTheFirstScreenHoldingIt) {
    NotificationCenter center;
    Screens screens(center);
    int changes = 0;
    center.addObserver(std::string(Screens::didChangeNotification), nullptr, [&](const Notification&) { ++changes; });
    // The left screen lies wholly at negative x, next to the main display.
    const Screen left{{-1280, 0, 1280, 800}, {-1280, 0, 1280, 800}, 2, "left"};
    screens.setScreens({Screens::defaultScreen(), left});
    EXPECT_EQ(changes, 1);
    // The cases show which edges belong: a point belongs when x runs from the left edge up to but
    // not including the right, and y lies above the bottom edge up to and including the top.
    const std::vector<std::pair<graphics::Point, std::string>> cases = {
        {{10, 10}, "Main display"},
        {{-1, 10}, "left"},
        {{0, 900}, "Main display"},  // the top edge belongs
        {{1440, 10}, ""},            // the right edge does not
        {{10, 0}, ""},
        {{5000, 5000}, ""}};
    for (const auto& [point, expected] : cases) {
        screens.setMouseLocation(point);
        const auto screen = screens.screenUnderMouse();
        // A point on no screen gives no screen, shown here as an empty name.
        EXPECT_EQ(screen ? screen->name : "", expected) << point.x << "," << point.y;
    }
}

}  // namespace
}  // namespace platform::ui::testing
