// How a stored trigger record is read: its type list and the values the
// evaluation takes from it.

#include <gtest/gtest.h>

#include "triggers/record/TriggerRecord.h"

namespace {

using platform::Value;
using trigger::Key;

// A type ID comes from its marker key being present, even with an empty value; a record with only
// a Name yields an empty list.
TEST(TriggerRecord, TypesComeFromTheMarkerKeysWhateverTheirValues) {
    EXPECT_EQ(trigger::typeIDsOf(Value::dictionary({{"DisplayCount", ""}, {"IdleTime", "5"}, {"App", ""}})),
              Value::array({"1", "6", "14"}));
    EXPECT_EQ(trigger::typeIDsOf(Value::dictionary({{"Name", "Empty"}})), Value::array());
}

TEST(TriggerRecord, TheViewReadsEachKeyAsTheEvaluationDoes) {
    const Value record = Value::dictionary({
        {"Name", "Office"},
        {"Enabled", true},
        {"App", ""},
        {"SSID", "Work"},
        {"Volume", ""},
        {"IgnoreBuiltIn", false},
        {"Screen Saver Delay", 4},
        {"CPU", "37.5"},
    });
    // The view gives the evaluation's readings: an empty App counts as absent while an empty
    // Volume is present, flag takes a default for a missing key, integer truncates the text "37.5"
    // to 37, textView gives empty for a number, a missing key reads as null and a value that is no
    // dictionary has no keys.
    const trigger::RecordView view(record);
    EXPECT_FALSE(view.hasCriterion(Key::App)) << "an empty application counts as absent";
    EXPECT_TRUE(view.hasCriterion(Key::SSID));
    EXPECT_TRUE(view.hasCriterion(Key::Volume)) << "other criteria count by presence";
    EXPECT_FALSE(view.hasCriterion(Key::IdleTime));
    EXPECT_TRUE(view.flag(Key::Enabled));
    EXPECT_FALSE(view.flag(Key::IgnoreBuiltIn, true));
    EXPECT_TRUE(view.flag(Key::AllowSysSleepOnClsdDisp, true)) << "absent reads as allowed";
    EXPECT_EQ(view.integer(Key::ScreenSaverDelay), 4);
    EXPECT_EQ(view.integer(Key::CPU), 37);
    EXPECT_EQ(view.textView(Key::SSID), "Work");
    EXPECT_EQ(view.textView(Key::ScreenSaverDelay), "") << "a number is no text";
    EXPECT_TRUE(view[Key::DNS].isNull());
    EXPECT_FALSE(trigger::RecordView(Value("not a record")).has(Key::Name));
}

}  // namespace
