// Converting the previous version's trigger and drive records, times and
// duration positions.

#include <gtest/gtest.h>

#include "tests/app/MigrationTestSupport.h"
#include "app/ControllerParts.h"
#include "platform/foundation/Value.h"

namespace {

using platform::Value;

// No members of its own; MigrationFixture's prepare() supplies the converter and its scripted
// volume reader.
class MigrationRecords : public MigrationFixture {};

// Only positions in the table map, for example 6 becomes 7 and 8 becomes 14. Gaps such as 1, 7 and
// 16, and anything past 17, give no position at all.
TEST_F(MigrationRecords, DurationPositionsFollowTheTableAndOthersStay) {
    const std::pair<int64_t, std::optional<int64_t>> cases[] = {
        {0, 0}, {2, 2}, {6, 7}, {8, 14}, {10, 16}, {13, 23}, {15, 25}, {17, 27},
        {1, std::nullopt}, {7, std::nullopt}, {16, std::nullopt}, {18, std::nullopt}, {40, std::nullopt},
    };
    for (const auto& [previous, current] : cases) {
        // Streaming the input names the failing position.
        EXPECT_EQ(KorvPrefsConverter::convertDurationPosition(previous), current) << previous;
    }
}

// An AM hour of 12 becomes 00 and PM hours gain 12, so "07:45 PM" gives "19:45". Text without the
// AM/PM suffix, including an already 24-hour time or an empty string, gives nothing.
TEST_F(MigrationRecords, TwelveHourTimesBecomeTwentyFourHourTimes) {
    EXPECT_EQ(converter().convertKorv3TriggerDate("08:30 AM"), "08:30");
    EXPECT_EQ(converter().convertKorv3TriggerDate("12:05 AM"), "00:05");
    EXPECT_EQ(converter().convertKorv3TriggerDate("07:45 PM"), "19:45");
    EXPECT_EQ(converter().convertKorv3TriggerDate("19:45"), std::nullopt);
    EXPECT_EQ(converter().convertKorv3TriggerDate(""), std::nullopt);
}

// The Name joins "#" with the Wi-Fi, App, Schedule and Power parts in that order. Both times
// become 24-hour values, and 30 becomes the threshold "30.000000". With no charging flag and a
// value below 100, ActivateOnAC is false. The source keys "#", ScheduleString and PowerState do
// not survive.
TEST_F(MigrationRecords, AFullPreviousTriggerGetsEveryCriterionAndItsDescriptiveName) {
    const Value previous = Value::dictionary({
        {"#", "Office"},
        {"SSID", "Corp"},
        {"App", "Mail"},
        {"PowerStateNumber", 30},
        {"PowerState", "Battery below 30%"},
        {"ScheduleStart", "09:00 AM"},
        {"ScheduleStop", "05:30 PM"},
        {"ScheduleString", "9 to 5:30"},
        {"ScheduleDaysArray", Value::array({2, 3})},
    });
    const auto record = converter().convertTriggerRecord(previous);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, Value::dictionary({
                           {"Name", "Office, Wi-Fi: Corp, App: Mail, Schedule: 9 to 5:30, Power: Battery below 30%"},
                           {"SSID", "Corp"},
                           {"App", "Mail"},
                           {"StartTime", "09:00"},
                           {"StopTime", "17:30"},
                           {"Days", Value::array({2, 3})},
                           {"ActivateOnAC", false},
                           {"BatteryThreshold", "30.000000"},
                           {"Enabled", true},
                       }));
}

// Each case shows when a power or schedule criterion is written and when it is left out.
TEST_F(MigrationRecords, PowerAndScheduleCriteriaOnlyWhenTheyAreReadable) {
    struct Case {
        Value previous;
        Value expected;
    };
    const Case cases[] = {
        // Power 0 sets no power criterion.
        {Value::dictionary({{"#", "A"}, {"PowerStateNumber", 0}, {"PowerState", "x"}}),
         Value::dictionary({{"Name", "A"}, {"Enabled", true}})},
        // 100 or more activates on AC whatever the charging flag says.
        {Value::dictionary({{"#", "B"}, {"PowerStateNumber", 100}, {"IgnoreBatteryWhenCharging", 0}, {"PowerState", "AC"}}),
         Value::dictionary({{"Name", "B, Power: AC"}, {"ActivateOnAC", true}, {"BatteryThreshold", "100.000000"},
                            {"Enabled", true}})},
        // Below 100 the charging flag decides.
        {Value::dictionary({{"#", "C"}, {"PowerStateNumber", 20}, {"IgnoreBatteryWhenCharging", 1}, {"PowerState", "low"}}),
         Value::dictionary({{"Name", "C, Power: low"}, {"ActivateOnAC", true}, {"BatteryThreshold", "20.000000"},
                            {"Enabled", true}})},
        // An unreadable start time drops the start and the schedule part of the name;
        // empty texts and an empty day list are not copied.
        {Value::dictionary({{"#", "D"}, {"ScheduleStart", "soon"}, {"ScheduleStop", "06:00 PM"}, {"ScheduleString", "S"},
                            {"SSID", ""}, {"App", ""}, {"ScheduleDaysArray", Value::array({})}}),
         Value::dictionary({{"Name", "D"}, {"StopTime", "18:00"}, {"Enabled", true}})},
    };
    for (const Case& c : cases) {
        // Streaming the expected name, or an empty text if missing, labels the failing case.
        EXPECT_EQ(converter().convertTriggerRecord(c.previous), c.expected) << c.expected["Name"].stringOr("");
    }
}

// A record that already has "Name" is returned as it is, even with a stray "#". A record with
// neither "Name" nor "#" gives nothing and is dropped from the list.
TEST_F(MigrationRecords, CurrentTriggersStayAsTheyAreAndOnesWithoutANameAreDropped) {
    const Value current = Value::dictionary({{"Name", "Home"}, {"SSID", "Home"}, {"TypeIDs", Value::array({1})},
                                             {"#", "ignored"}});
    EXPECT_EQ(converter().convertTriggerRecord(current), current);
    EXPECT_EQ(converter().convertTriggerRecord(Value::dictionary({{"SSID", "Corp"}})), std::nullopt);
}

// The volume reader names the mounted "/Volumes/Backup/Work" as "Backup". The unmounted
// "/Volumes/Photos/" falls back to its last component, with the trailing slash ignored. The second
// argument becomes KeepAliveAlways, and the Bookmark data is copied as it is.
TEST_F(MigrationRecords, DrivesTakeTheVolumeNameElseTheLastPathComponent) {
    const Value data = Value::data({1, 2, 3});
    EXPECT_EQ(converter().convertDriveRecord(Value::dictionary({{"Path", "/Volumes/Backup/Work"}, {"Bookmark", data}}), true),
              Value::dictionary({{"Path", "/Volumes/Backup/Work"}, {"Bookmark", data}, {"Name", "Backup"},
                                 {"KeepAliveAlways", true}}));
    // Not mounted during the migration: the drive is kept under its folder's name.
    EXPECT_EQ(converter().convertDriveRecord(Value::dictionary({{"Path", "/Volumes/Photos/"}}), false),
              Value::dictionary({{"Path", "/Volumes/Photos/"}, {"Name", "Photos"}, {"KeepAliveAlways", false}}));
    // Already named, so it is returned unchanged, and its own KeepAliveAlways false wins over the
    // argument.
    const Value current = Value::dictionary({{"Name", "Archive"}, {"Path", "/x"}, {"KeepAliveAlways", false}});
    EXPECT_EQ(converter().convertDriveRecord(current, true), current);
}

TEST_F(MigrationRecords, TheHostVolumeNameIsTheMountPointsName) {
    // The converter of a real launch reads mount points: the root has no name,
    // and a path that does not exist has none either.
    ControllerParts& app = controller();
    // Built directly rather than through prepare(), so no scripted volume reader is installed and
    // the host's mount points are read.
    KorvPrefsConverter hostReader(app);
    EXPECT_EQ(hostReader.convertKorv3VolumeName("/"), std::nullopt);
    EXPECT_EQ(hostReader.convertKorv3VolumeName("/no/such/folder/anywhere"), std::nullopt);
}

}  // namespace
