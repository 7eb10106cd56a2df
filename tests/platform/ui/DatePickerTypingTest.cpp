// A date picker typed into: its text in the calendar's clock, a typed text
// read on the picker's day, a text that is no time refused and kept.
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Calendar.h"
#include "platform/ui/DatePicker.h"

namespace platform::ui::testing {
namespace {

// 2024-01-15 14:56 UTC.
constexpr double kAfternoon = 1705330560;

// One row per clock style: hours24 sets the calendar's preference, elements is the bitmask of
// parts shown, and shown is the expected text.
struct ClockCase {
    bool hours24;
    uint32_t elements;
    const char* shown;
};

TEST(DatePickerTyping, ShowsItsValueInTheLocalesClockAndReadsItBack) {
    const ClockCase cases[] = {
        {true, DatePickerElement::HourMinute, "14:56"},
        {false, DatePickerElement::HourMinute, "2:56 PM"},
        {true, DatePickerElement::HourMinuteSecond, "14:56:00"},
        {false, DatePickerElement::HourMinuteSecond | DatePickerElement::YearMonthDay, "2024-01-15 2:56:00 PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // A fresh calendar and picker for each row keep one row's clock preference from carrying
        // into the next.
        Calendar utc("UTC");
        utc.setPrefers24HourClock(c.hours24);
        DatePicker picker(Date{kAfternoon});
        picker.setCalendar(&utc);
        picker.setElements(c.elements);
        EXPECT_EQ(picker.text(), c.shown);
        // The value holds whole minutes with zero seconds, so even the minute-only texts read back
        // to the exact value.
        EXPECT_EQ(picker.dateFromText(picker.text()), Date{kAfternoon}) << "what it shows reads back the same";
    }
}

TEST(DatePickerTyping, ATypedTimeIsPickedOnThePickersDayAndAnyOtherTextIsRefusedAndKept) {
    Calendar utc("UTC");
    DatePicker picker(Date{kAfternoon});
    picker.setCalendar(&utc);
    int actions = 0;
    picker.setAction([&](Object*) { ++actions; });
    // The calendar computes five o'clock on the picker's day, the same day a typed time is read
    // on.
    const Date fivePm = utc.todayAt(17, 0, Date{kAfternoon});

    EXPECT_TRUE(picker.typeText("1700"));
    EXPECT_EQ(picker.dateValue(), fivePm);
    EXPECT_EQ(actions, 1);
    // The same time in another form is accepted, but the value does not change, so no action is
    // sent.
    EXPECT_TRUE(picker.typeText("5:00 PM"));
    EXPECT_EQ(actions, 1) << "the same time again changes nothing";

    // The refused text is kept for the picker to show, while the value and the action count stay
    // as they were.
    EXPECT_FALSE(picker.typeText("17:6"));
    EXPECT_EQ(picker.refusedText(), "17:6");
    EXPECT_EQ(picker.dateValue(), fivePm);
    EXPECT_EQ(actions, 1);
    // The value equals what was held, yet this typing counts an action, unlike "5:00 PM" above;
    // here the typing also replaces the refused text.
    EXPECT_TRUE(picker.typeText("17.00")) << "the time it held, typed again over the refused text";
    EXPECT_FALSE(picker.refusedText());
    EXPECT_EQ(actions, 2);

    EXPECT_FALSE(picker.typeText("abc"));
    // Setting a value clears the refused text even when the value is unchanged.
    picker.setDateValue(fivePm);
    EXPECT_FALSE(picker.refusedText()) << "a value set shows again, even the same one";

    picker.setEnabled(false);
    // A disabled picker refuses typing without recording any refused text.
    EXPECT_FALSE(picker.typeText("18:00"));
    EXPECT_FALSE(picker.refusedText());
}

}  // namespace
}  // namespace platform::ui::testing
