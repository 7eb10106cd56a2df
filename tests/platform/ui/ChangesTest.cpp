// What presenters follow: each change of something shown is announced once,
// by the object that changed, and setting a value already held announces
// nothing (a presenter woken for it would do work that shows nothing).
#include <functional>

#include "platform/ui/Changes.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui::testing {
namespace {

// Each test counts announcements through one observer that lives as long as the fixture, so counts
// are always compared as differences taken around an act.
class ChangesTest : public UiFixture {
protected:
    // The callback ignores which object changed. Which object made the announcement is checked in
    // announcedBy through that object's own count.
    ChangesTest() : observer_(observeInterfaceChanges([this](const ChangeCount*) { ++announced_; })) {}
    // Unregistering stops the callback, which captures this, from running once the fixture is
    // destroyed.
    ~ChangesTest() override { unobserveInterfaceChanges(observer_); }

    // How many announcements the act made, and whether the object's count moved with them.
    int announcedBy(const ChangeCount& object, const std::function<void()>& act) {
        const int before = announced_;
        const uint64_t counted = object.changeCount();
        act();
        // The two differences must agree. If an act made some other object announce, announced_
        // would rise without this object's count moving, and the check would fail.
        EXPECT_EQ(object.changeCount() - counted, static_cast<uint64_t>(announced_ - before));
        return announced_ - before;
    }

    uint64_t observer_;
    int announced_ = 0;
};

TEST_F(ChangesTest, EachChangeIsAnnouncedOnceByItsObjectAndTheSameValueNotAtAll) {
    auto label = TextField::label("12:00");
    auto window = std::make_shared<Window>(app, graphics::Rect{0, 0, 200, 100});
    auto box = Button::checkbox("Keep awake");
    auto menu = std::make_shared<Menu>();
    auto item = menu->addItemWithTitle("Start");
    // The rows run in array order on shared objects and build on each other. "the same text"
    // announces nothing only because the label was made with "12:00", and "a subview removed"
    // takes out the box that the row before it added.
    const struct {
        const char* what;
        const ChangeCount& object;
        std::function<void()> act;
        int announcements;
    } cases[] = {
        {"the same text", *label, [&] { label->setStringValue("12:00"); }, 0},
        {"a new text", *label, [&] { label->setStringValue("11:59"); }, 1},
        {"the same frame", *label, [&] { label->setFrame(label->frame()); }, 0},
        {"a new origin", *label, [&] { label->setFrameOrigin({4, 8}); }, 1},
        {"hidden twice", *label, [&] { label->setHidden(true); label->setHidden(true); }, 1},
        {"a subview added", *window->contentView(), [&] { window->contentView()->addSubview(box); }, 1},
        {"a subview removed", *window->contentView(), [&] { box->removeFromSuperview(); }, 1},
        {"a click on a checkbox", *box, [&] { box->performClick(); }, 1},
        {"the state it has", *box, [&] { box->setState(box->state()); }, 0},
        {"the window's title", *window, [&] { window->setTitle("Preferences"); window->setTitle("Preferences"); }, 1},
        {"a menu item's state", *item, [&] { item->setState(1); item->setState(1); }, 1},
        {"an item added to the menu", *menu, [&] { menu->addItemWithTitle("Stop"); }, 1},
    };
    // Each row is measured on its own, so a row that announces twice names itself in the failure.
    for (const auto& c : cases) {
        EXPECT_EQ(announcedBy(c.object, c.act), c.announcements) << c.what;
    }
}

// This test requires only a rise, with no object named, so any number of announcements from any
// object passes.
TEST_F(ChangesTest, AWindowComingOrGoingAndAMenuOpeningAreAnnounced) {
    auto window = std::make_shared<Window>(app, graphics::Rect{0, 0, 200, 100});
    auto menu = std::make_shared<Menu>();
    menu->addItemWithTitle("Start");
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"shown", [&] { window->orderFront(); }},
        {"hidden", [&] { window->orderOut(); }},
        {"a menu opened", [&] { app.menuTracking().open(menu); }},
        {"a menu closed", [&] { app.menuTracking().close(); }},
    };
    // The close row relies on the menu that the row before it opened.
    for (const auto& c : cases) {
        const int before = announced_;
        c.act();
        EXPECT_GT(announced_, before) << c.what;
    }
}

}  // namespace
}  // namespace platform::ui::testing
