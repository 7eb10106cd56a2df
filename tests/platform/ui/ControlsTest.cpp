// Controls: what code sets is observable, what the user does sends actions.
#include <functional>
#include <utility>

#include "platform/foundation/Calendar.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui::testing {
namespace {

class ControlsTest : public UiFixture {};

TEST_F(ControlsTest, CheckboxObserversHearEverySetTheActionRunsOnlyOnClicks) {
    auto box = Button::checkbox("Allow Display Sleep");
    std::vector<std::pair<int, int>> changes;
    int actions = 0;
    // The observer receives old and new state as ints and hears every setState, even one that
    // leaves the value unchanged. That is why the list below holds the pair {1, 1}.
    box->observeState([&](const int& oldState, const int& newState) { changes.emplace_back(oldState, newState); });
    box->setAction([&](Object* sender) {
        EXPECT_EQ(sender, box.get());
        EXPECT_EQ(box->state(), ControlState::On);  // the state has changed before the action runs
        ++actions;
    });

    box->setState(ControlState::On);
    box->setState(ControlState::On);  // unchanged, still heard
    EXPECT_EQ(actions, 0);
    box->setState(ControlState::Off);
    // The state is set to Off first so that this click turns it On, which the action checks. The
    // last pair, {0, 1}, comes from this click.
    ASSERT_TRUE(user.click(*box));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {1, 0}, {0, 1}}));

    // A disabled or hidden checkbox refuses the click: click returns false and the action count
    // stays at 1.
    box->setEnabled(false);
    EXPECT_FALSE(user.click(*box));
    box->setEnabled(true);
    box->setHidden(true);
    EXPECT_FALSE(user.click(*box));
    EXPECT_EQ(actions, 1);
}

TEST_F(ControlsTest, MixedStateNeedsPermission) {
    auto box = Button::checkbox("Hide Dock Icon");
    // Without permission for the mixed state, asking for Mixed reads back as On.
    box->setState(ControlState::Mixed);
    EXPECT_EQ(box->state(), ControlState::On);
    box->setAllowsMixedState(true);
    // Once the mixed state is allowed, -5 reads back as Mixed.
    box->setState(-5);
    EXPECT_EQ(box->state(), ControlState::Mixed);
    // A click from Mixed lands on On.
    ASSERT_TRUE(box->performClick());
    EXPECT_EQ(box->state(), ControlState::On);
}

// Item layout: index 0 is "1 minute" (tag 60), index 1 a separator, index 2 "1 hour" (tag 3600),
// index 3 "Other..." (tag -2). The index numbers in the tests below refer to this order.
class PopUpButtonTest : public UiFixture {
protected:
    PopUpButtonTest() {
        popUp.addItemWithTitle("1 minute")->setTag(60);
        popUp.menu()->addItem(MenuItem::separator());
        popUp.addItemWithTitle("1 hour")->setTag(3600);
        popUp.addItemWithTitle("Other...")->setTag(-2);
    }
    PopUpButton popUp;
};

TEST_F(PopUpButtonTest, SelectionFailsOutOfRangeWithoutChangingIt) {
    EXPECT_EQ(popUp.indexOfSelectedItem(), 0);  // the first item added is selected
    ASSERT_TRUE(popUp.selectItemAtIndex(2));
    // Index 4 is one past the last item and -2 is below -1. Both fail and leave index 2 selected,
    // as the tag check below shows.
    EXPECT_FALSE(popUp.selectItemAtIndex(4));
    EXPECT_FALSE(popUp.selectItemAtIndex(-2));
    EXPECT_FALSE(popUp.selectItemWithTag(99));
    EXPECT_EQ(popUp.selectedTag(), 3600);
    EXPECT_TRUE(popUp.selectItemWithTag(-2));
    EXPECT_EQ(popUp.titleOfSelectedItem(), "Other...");

    // Index -1 is accepted and clears the selection. The selected tag then reads -1 and the
    // selected item is null.
    EXPECT_TRUE(popUp.selectItemAtIndex(-1));
    EXPECT_EQ(popUp.indexOfSelectedItem(), -1);
    EXPECT_EQ(popUp.selectedTag(), -1);
    EXPECT_EQ(popUp.selectedItem(), nullptr);
}

TEST_F(PopUpButtonTest, SelectionFollowsItsItemAndFallsBackToTheFirst) {
    ASSERT_TRUE(popUp.selectItemWithTag(3600));
    ASSERT_NE(popUp.insertItemWithTitle("30 seconds", 0), nullptr);
    // Inserting at 0 shifts "1 hour" from index 2 to 3, and the selection moves with its item.
    EXPECT_EQ(popUp.indexOfSelectedItem(), 3);
    // Index 9 lies beyond the five items, so nothing is inserted and null comes back.
    EXPECT_EQ(popUp.insertItemWithTitle("far away", 9), nullptr);
    // Removing the selected item at index 3 moves the selection to the first item.
    ASSERT_TRUE(popUp.removeItemAtIndex(3));
    EXPECT_EQ(popUp.titleOfSelectedItem(), "30 seconds");
    popUp.removeAllItems();
    EXPECT_EQ(popUp.indexOfSelectedItem(), -1);
    EXPECT_EQ(popUp.numberOfItems(), 0u);
}

TEST_F(PopUpButtonTest, TheUsersChoiceSelectsThenActsAfterTheMenuClosed) {
    struct Delegate : MenuDelegate {
        std::vector<std::string>* events;
        void menuWillOpen(Menu&) override { events->push_back("will open"); }
        void menuDidClose(Menu&) override { events->push_back("did close"); }
    };
    std::vector<std::string> events;
    Delegate delegate;
    delegate.events = &events;
    popUp.menu()->setDelegate(&delegate);
    // The action reads selectedTag, so "action, tag -2" shows the selection is set before the
    // action runs. Its place after "did close" shows the action waits until the menu has closed.
    popUp.setAction([&](Object*) { events.push_back("action, tag " + std::to_string(popUp.selectedTag())); });

    EXPECT_TRUE(user.chooseTag(popUp, -2));
    // Choosing the separator fails, but the menu still opened and closed. That is why the events
    // end with a second open/close pair and no action.
    EXPECT_FALSE(user.choose(popUp, 1));  // the separator cannot be chosen
    EXPECT_EQ(events, (std::vector<std::string>{"will open", "did close", "action, tag -2", "will open", "did close"}));
    EXPECT_EQ(popUp.selectedTag(), -2);
    // The delegate is a local variable, so it is taken off the fixture's menu before it goes out
    // of scope.
    popUp.menu()->setDelegate(nullptr);
}

// A pop-up whose menu is filled as it opens (the devices attached now): the
// user's choice is among what the open menu holds, as a person sees it.
TEST_F(PopUpButtonTest, TheUsersChoiceIsAmongWhatTheMenuHoldsOnceOpen) {
    struct Refill : MenuDelegate {
        PopUpButton* popUp = nullptr;
        void menuWillOpen(Menu&) override {
            popUp->removeAllItems();
            popUp->addItemsWithTitles({"Headphones", "Speakers"});
            popUp->lastItem()->setTag(7);
        }
    };
    Refill refill;
    refill.popUp = &popUp;
    // Before opening, index 1 is the fixture's separator. Choosing index 1 succeeds only because
    // the choice is resolved against the refilled items.
    popUp.menu()->setDelegate(&refill);
    const std::pair<const char*, std::function<bool()>> choices[] = {
        {"by index", [&] { return user.choose(popUp, 1); }},
        {"by title", [&] { return user.chooseTitle(popUp, "Speakers"); }},
        {"by tag", [&] { return user.chooseTag(popUp, 7); }},
    };
    for (const auto& [how, choose] : choices) {
        SCOPED_TRACE(how);
        // Going back to index 0 on each pass means every pass must change the selection to
        // "Speakers".
        popUp.selectItemAtIndex(0);
        EXPECT_TRUE(choose());
        EXPECT_EQ(popUp.titleOfSelectedItem(), "Speakers");
    }
    popUp.menu()->setDelegate(nullptr);
}

TEST(TextFieldTest, IntegerValueIsTheLeadingInteger) {
    // Leading spaces are skipped and an optional sign is read. Digits are then read up to the
    // first non-digit; no digits gives 0, and a value too large clamps to INT64_MAX.
    const std::vector<std::pair<std::string, int64_t>> cases = {
        {"60", 60}, {"  42 minutes", 42}, {"-7", -7}, {"", 0},
        {"abc", 0}, {"12abc34", 12},      {"+5", 5},  {"99999999999999999999", INT64_MAX}};
    TextField field;
    for (const auto& [text, expected] : cases) {
        field.setStringValue(text);
        EXPECT_EQ(field.integerValue(), expected) << '"' << text << '"';
    }
}

TEST_F(ControlsTest, TypingTellsTheDelegateEveryChange) {
    struct Filter : TextFieldDelegate {
        void controlTextDidChange(TextField& field) override {
            // Any non-digit clears the whole field, so "6a" leaves it empty. The filter runs on
            // the changes the user's typing makes.
            if (field.stringValue().find_first_not_of("0123456789") != std::string::npos) {
                field.setStringValue("");
            }
        }
    } filter;
    TextField field("60");
    field.setDelegate(&filter);
    ASSERT_TRUE(user.type(field, "6a"));
    EXPECT_EQ(field.stringValue(), "");
    ASSERT_TRUE(user.type(field, "15"));
    EXPECT_EQ(field.integerValue(), 15);
    // A field that is not editable refuses typing: type returns false.
    field.setEditable(false);
    EXPECT_FALSE(user.type(field, "3"));
}

TEST_F(ControlsTest, SliderSegmentedControlAndDatePickerActOnlyForTheUser) {
    // The range is 0 to 22 with a start value of 5. Twenty-three tick marks over 0 to 22 sit one
    // apart, so tick-only values are whole numbers.
    Slider slider(0, 22, 5);
    slider.setNumberOfTickMarks(23);
    slider.setAllowsTickMarkValuesOnly(true);
    int slides = 0;
    slider.setAction([&](Object*) { ++slides; });
    slider.setDoubleValue(7.4);
    // 7.4 set by code reads back as 7 and sends no action; only the user's slide below counts.
    EXPECT_EQ(slider.integerValue(), 7);
    // 40 lies past the maximum, so the slide ends at 22.
    EXPECT_TRUE(user.slide(slider, 40));
    EXPECT_EQ(slider.doubleValue(), 22);
    EXPECT_EQ(slides, 1);

    // Two segments, indexes 0 and 1, with momentary tracking.
    SegmentedControl addRemove(2, SegmentSwitchTracking::Momentary);
    int64_t seenDuringAction = -2;
    addRemove.setAction([&](Object*) { seenDuringAction = addRemove.selectedSegment(); });
    EXPECT_TRUE(user.clickSegment(addRemove, 1));
    EXPECT_EQ(seenDuringAction, 1);
    // The segment is selected while the action runs and back to -1 afterwards.
    EXPECT_EQ(addRemove.selectedSegment(), -1);
    // Segment 2 does not exist among the two, so the request is refused.
    EXPECT_FALSE(addRemove.setSelectedSegment(2));

    DatePicker picker(Date{1000});
    picker.setMinDate(Date{500});
    int picks = 0;
    picker.setAction([&](Object*) { ++picks; });
    // 100 lies below the minimum of 500, so the value becomes 500. Being set by code, it sends no
    // action.
    picker.setDateValue(Date{100});
    EXPECT_EQ(picker.dateValue(), Date{500});
    const Calendar utc("UTC");
    picker.setCalendar(&utc);
    // The text is read in UTC on the day of the current value: 33 minutes × 60 = 1980 seconds, and
    // this is the one action counted.
    EXPECT_TRUE(user.type(picker, "00:33"));
    EXPECT_EQ(picker.dateValue(), Date{1980});
    EXPECT_EQ(picks, 1);
}

}  // namespace
}  // namespace platform::ui::testing
