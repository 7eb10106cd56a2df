// Converting a whole store of the previous version in place.

#include <gtest/gtest.h>

#include "tests/app/MigrationTestSupport.h"

namespace {

using platform::Value;

class MigrationConversion : public MigrationFixture {};

// Each case lists the previous-version keys to store and what the conversion must leave. Case one:
// "Status Item Click" 1 becomes 0, durations 6 and 10 move to 7 and 16 by the position table,
// "Show Dock Icon" 1 becomes "Hide Dock Icon" 0, and low battery 1 becomes "Always Ask to End" 1.
// Case two: low battery 0 sets the two AC keys to 0 instead. Case three: a dock value of 5 writes
// no hide key, and absent keys get click 2 and duration 0.
TEST_F(MigrationConversion, SettingsAreRewrittenByTheTable) {
    struct Case {
        // Previous-version keys, each written with store() before converting.
        Value::Dictionary previous;
        Value::Dictionary expected;  // null: the key is not stored
    };
    const Case cases[] = {
        {{{"Status Item Click", 1}, {"Default Duration", 6}, {"StartNewSessionHotkeyDuration", 10},
          {"Show Dock Icon", 1}, {"End Session On Low Battery", 1}},
         {{"Status Item Click", 0}, {"Default Duration", 7}, {"StartNewSessionHotkeyDuration", 16},
          {"Hide Dock Icon", 0}, {"Always Ask to End For Low Battery", 1}, {"Restart DD Session on AC Reconnect", Value()},
          {"Ignore Battery on AC", Value()}}},
        {{{"Status Item Click", 2}, {"Default Duration", 7}, {"StartNewSessionHotkeyDuration", 16},
          {"End Session On Low Battery", 0}},
         {{"Status Item Click", 2}, {"Default Duration", 7}, {"StartNewSessionHotkeyDuration", 16}, {"Hide Dock Icon", 1},
          {"Always Ask to End For Low Battery", Value()}, {"Restart DD Session on AC Reconnect", 0},
          {"Ignore Battery on AC", 0}}},
        {{{"Show Dock Icon", 5}},
         {{"Status Item Click", 2}, {"Default Duration", 0}, {"Hide Dock Icon", Value()}}},
    };
    // Every case starts from prepare() because a finished conversion leaves "Prefs Conversion
    // Complete" behind, and a second run on the same store would skip.
    for (const Case& c : cases) {
        prepare();
        for (const auto& [key, value] : c.previous) {
            store(key, value);
        }
        converter().convertKorv3Prefs();
        for (const auto& [key, value] : c.expected) {
            // Streaming the key names which expectation failed, since one loop checks several
            // keys.
            EXPECT_EQ(stored(key), value) << key;
        }
    }
}

// A single previous sound feeds both the start and the end sound, and the trigger notification
// flag becomes the auto-start flag.
TEST_F(MigrationConversion, SoundsAndNotificationsAreCopiedAndMissingOnesRemoved) {
    store("Notification Sound", "Glass");
    store("Enable Trigger Notifications", 1);
    store("Enable Session Auto End Notifications", 1);  // no previous value: removed
    converter().convertKorv3Prefs();
    // "Notification Sound" has no end-only counterpart, so the same "Glass" must appear under both
    // new keys.
    EXPECT_EQ(stored("Notification Sound Start"), Value("Glass"));
    EXPECT_EQ(stored("Notification Sound End"), Value("Glass"));
    EXPECT_EQ(stored("Enable Session Auto Start Notifications"), Value(1));
    EXPECT_EQ(stored("Enable Session Auto End Notifications"), Value());
}

// The first trigger has "#" but no "Name", so it is renamed from "#" plus its SSID. The nameless
// one is dropped, and the current one stays unchanged.
TEST_F(MigrationConversion, TheListsAreRebuiltKeepingWhatCannotBeConverted) {
    store("Trigger Data", Value::array({
                              Value::dictionary({{"#", "Office"}, {"SSID", "Corp"}}),
                              Value::dictionary({{"SSID", "nameless"}}),
                              Value::dictionary({{"Name", "Current"}, {"Enabled", false}}),
                          }));
    store("Rizor Avude Data", Value::array({
                                  Value::dictionary({{"Path", "/Volumes/Backup"}}),
                                  Value::dictionary({{"Path", "/Volumes/Unplugged/Docs"}}),
                              }));
    // With this set to 1, both drives are expected with KeepAliveAlways true, whether mounted or
    // not.
    store("Rizor Avude Schedule", 1);
    converter().convertKorv3Prefs();

    EXPECT_EQ(stored("Trigger Data"),
              Value::array({Value::dictionary({{"Name", "Office, Wi-Fi: Corp"}, {"SSID", "Corp"}, {"Enabled", true}}),
                            Value::dictionary({{"Name", "Current"}, {"Enabled", false}})}));
    // "/Volumes/Backup" is named by the fixture's volume reader; the unmounted path falls back to
    // its last component, "Docs".
    EXPECT_EQ(stored("Rizor Avude Data"),
              Value::array({Value::dictionary({{"Path", "/Volumes/Backup"}, {"Name", "Backup"}, {"KeepAliveAlways", true}}),
                            Value::dictionary({{"Path", "/Volumes/Unplugged/Docs"}, {"Name", "Docs"},
                                               {"KeepAliveAlways", true}})}));
    EXPECT_EQ(stored("Last Known App Version"), Value(4));
    EXPECT_EQ(stored("Prefs Conversion Complete"), Value(1));
    EXPECT_TRUE(logged("Converting korv3 prefs to korv4..."));
}

// A stored value that is not an array is neither rebuilt nor replaced, and an absent drive list is
// not created.
TEST_F(MigrationConversion, AStoredListThatIsNotAListIsLeftAsItIs) {
    store("Trigger Data", "garbled");
    converter().convertKorv3Prefs();
    EXPECT_EQ(stored("Trigger Data"), Value("garbled"));
    EXPECT_EQ(stored("Rizor Avude Data"), Value());
}

// Running twice must be idempotent. The second call sees the completion marker, logs that it is
// skipping, and leaves the store untouched.
TEST_F(MigrationConversion, ASecondRunChangesNothingAndSaysSo) {
    store("Status Item Click", 1);
    store("Trigger Data", Value::array({Value::dictionary({{"#", "A"}})}));
    converter().convertKorv3Prefs();
    // Snapshot after the first run, which is compared with the store after the second run.
    const auto once = defaults().dictionaryRepresentation();
    converter().convertKorv3Prefs();
    EXPECT_EQ(defaults().dictionaryRepresentation(), once);
    EXPECT_TRUE(logged("Preferences conversion was already completed. Skipping additional conversion."));
}

}  // namespace
