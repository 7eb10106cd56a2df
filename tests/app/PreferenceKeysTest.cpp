// The registered defaults and the class set-up: every key with its exact
// spelling, kind and default, and the Dock policy taken from what was saved
// before anything is registered.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ControllerParts.h"
#include "app/DeclaredSettings.h"
#include "features/general/GeneralPreferences.h"
#include "core/PreferenceKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/sim/SimPlatform.h"
#include "platform/ui/Application.h"
#include "tests/app/AppFixture.h"
#include "app/AppDelegate.h"

using platform::Value;

namespace {

// Written out here on purpose, character for character: the spellings and
// kinds are what older stores hold.
const std::vector<std::pair<std::string, Value>>& expectedDefaults() {
    // The table is built once, on first call, and reused by each test that reads it. Each value
    // keeps the C++ kind it is written with: `false` and `true` are written where a boolean is
    // expected, and the text "10" where text is expected, so the comparison below fails if the
    // registered kind differs, not only the number.
    static const std::vector<std::pair<std::string, Value>> table{
        {"Start Session At Launch", 0},
        {"Start Session On Wake", 0},
        {"Default Duration", 0},
        {"Session End Time Calcuation", 0},
        {"Custom Time Default Duration Hours", 0},
        {"Custom Time Default Duration Minutes", 0},
        {"Custom Time Default Duration Seconds", 0},
        {"Allow Display Sleep", 0},
        {"Allow Display Sleep When Screen Is Locked", 0},
        {"End Sessions when FUS", 0},
        {"End Sessions On Forced Sleep", 0},
        {"Enable Statistics", 1},
        {"Total Session Run Time", 0},
        {"Session Durations", Value::array({0})},
        {"Status Item Click", 0},
        {"Hide Dock Icon", 1},
        {"Reduce Motion", 0},
        {"DefaultHotkeyAction", 0},
        {"StartNewSessionHotkeyDuration", 0},
        {"Custom Time HotKey Hours", 0},
        {"Custom Time HotKey Minutes", 0},
        {"Custom Time HotKey Seconds", 0},
        {"Custom Time Single-Use Hours", 0},
        {"Custom Time Single-Use Minutes", 0},
        {"Custom Time Single-Use Seconds", 0},
        {"Icon Style", 0},
        {"Lower Icon Opacity", 0},
        {"Show Session Time In Status Bar", 0},
        {"Status Bar Font Size", 0},
        {"Status Bar Session Time Format", 0},
        {"Show Seconds In Bar Time Remaining", 0},
        {"Show Session Details In Menu", 1},
        {"Use 24 Hour Clock", 0},
        {"Manage Status Item Image Padding", 0},
        {"Status Item Image Padding", 8},
        {"Show Welcome Window", 1},
        {"Suppress Trigger Session Prefs Change Warning", false},
        {"Enable Triggers", 0},
        {"Disable Triggers", 0},
        {"Enable Triggers On Launch", 0},
        {"Allow Closed-Display Sleep", 1},
        {"Allow Screen Saver", 0},
        {"Screen Saver Delay", 5},
        {"Lock Screen For CDM", 0},
        {"Lock Screen After Inactivity", 0},
        {"Lock Screen Inactivity Delay", 60},
        {"Screen Lock Uses Mouse Activity", 0},
        {"Enable Mouse Movement", 0},
        {"Stop Mouse Movement", 0},
        {"Mouse Movement Interval", 60},
        {"Mouse Movement Inactivity Delay", 300},
        {"Mouse Movement Smoothness", 1},
        {"Stop Mouse Movement Inactivity Delay", 1800},
        {"End Session On Low Battery", 0},
        {"Low Battery Percent", 10},
        {"Always Ask to End For Low Battery", 0},
        {"Ignore Battery on AC", 0},
        {"Restart DD Session on AC Reconnect", 0},
        {"Enable Rizor Avude", 0},
        {"Show Woke Drives In Menu", 0},
        {"Drive Wake Interval", "10"},
        {"Enable Session Notifications", 0},
        {"Session Notification Interval", 60},
        {"Enable Session Auto Start Notifications", 1},
        {"Enable Session Auto End Notifications", 1},
        {"Enable Notification Sound", 1},
        {"Enable Session State Sound", 1},
        {"Notification Sound Start", 0},
        {"Notification Sound End", 0},
        {"Auto Remove Notifications", 1},
        {"Enable CDM Warning", 0},
        {"Repeat CDM Warning", 0},
        {"Adjust Volume For CDM Warning", 0},
        {"Repeat Interval For CDM Warning", 300},
        {"Volume Level For CDM Warning", 5},
        {"Suppress Closed Display Warning", false},
        {"Download Timeout", 30},
        {"Show Download Timeout", true},
    };
    return table;
}

// The check runs both ways. Every key written here must be registered with an equal value, and
// every registered key must be written here. A key that is added, renamed or dropped on either
// side therefore fails.
TEST(PreferenceKeys, RegistrationTableHoldsExactlyTheKeysWithTheirKindsAndDefaults) {
    const auto& registered = registeredPreferenceDefaults();
    std::set<std::string> written;
    for (const auto& [key, value] : expectedDefaults()) {
        // `insert` reports false in `.second` when the key is already in the set, which catches a
        // key listed twice in the table above.
        EXPECT_TRUE(written.insert(key).second) << key << " is written out twice";
        const auto found = registered.find(key);
        // ASSERT stops at the first missing key, because the next line dereferences `found`, and
        // that must not be `end()`.
        ASSERT_NE(found, registered.end()) << key;
        // Equality of values includes their kind: a boolean is no integer here.
        EXPECT_EQ(found->second, value) << key;
    }
    // This reverse pass finds registered keys that the table lacks. Together with the first loop
    // and the duplicate check, it makes the two key sets equal.
    for (const auto& [key, value] : registered) {
        EXPECT_TRUE(written.contains(key)) << key << " is registered but not written out here";
    }
}

// This runs only the class set-up on a fresh simulated platform, with no app built or launched, so
// what the defaults read comes from registration alone.
TEST(PreferenceKeys, KeysWithoutDefaultsReadAsNothingAfterRegistration) {
    auto sim = platform::sim::makeSimulatedPlatform();
    AppDelegate::initializeClass(*sim);
    // None of these keys is in the registered table, so `object()` gives a null Value for each.
    for (const char* key : {"Trigger Data", "Rizor Avude Data", "Screen Saver Exceptions", "CustomActiveImage",
                            "Last Selected App", "cdmEnabled", "Enable Verbose Logging"}) {
        EXPECT_TRUE(sim->defaults->object(key).isNull()) << key;
    }
    // Registered, not stored: nothing reaches the file.
    EXPECT_TRUE(sim->defaults->persistentKeys().empty());
    // "Drive Wake Interval" is registered as the text "10", not a number, so it reads back
    // unchanged. "Session Durations" is a one-element list holding 0.
    EXPECT_EQ(sim->defaults->stringForKey("Drive Wake Interval"), "10");
    EXPECT_EQ(sim->defaults->object("Session Durations"), Value::array({0}));
}

// `stored` is empty when nothing is saved under "Hide Dock Icon" before set-up. `policy` is the
// activation policy the application must have once set-up is done.
struct DockCase {
    const char* name;
    std::optional<Value> stored;
    platform::ui::ActivationPolicy policy;
    // This lets gtest print a failing case by its name rather than as raw bytes.
    friend void PrintTo(const DockCase& c, std::ostream* os) { *os << c.name; }
};

class DockPolicyAtClassSetUp : public ::testing::TestWithParam<DockCase> {};

TEST_P(DockPolicyAtClassSetUp, FollowsTheSavedChoiceOnly) {
    auto sim = platform::sim::makeSimulatedPlatform();
    // The value is saved before `initializeClass`, because that is where the policy is chosen from
    // what was already saved.
    if (GetParam().stored) {
        sim->defaults->setObject("Hide Dock Icon", *GetParam().stored);
    }
    // Clearing the log first makes its first and last lines the ones written by `initializeClass`
    // alone.
    sim->log->clear();
    AppDelegate::initializeClass(*sim);
    EXPECT_EQ(sim->application->activationPolicy(), GetParam().policy);
    const auto lines = sim->log->lines();
    // Requiring two lines keeps `front()` and `back()` from being the same line, so both messages
    // must be present.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "Initializing...");
    EXPECT_EQ(lines.back(), "Done initializing.");
}

// With nothing saved, or a saved 0, the Dock icon is kept (Regular). A saved 1, and also a saved
// 2, hide it (Accessory), so any nonzero saved value is taken as hiding.
INSTANTIATE_TEST_SUITE_P(
    Cases, DockPolicyAtClassSetUp,
    ::testing::Values(DockCase{"FirstLaunch", std::nullopt, platform::ui::ActivationPolicy::Regular},
                      DockCase{"SavedZero", Value(0), platform::ui::ActivationPolicy::Regular},
                      DockCase{"SavedOne", Value(1), platform::ui::ActivationPolicy::Accessory},
                      DockCase{"SavedTwo", Value(2), platform::ui::ActivationPolicy::Accessory}),
    [](const auto& info) { return std::string(info.param.name); });

// The registered default of "Hide Dock Icon" is 1, yet a first launch shows
// the Dock icon: the policy was set before the default existed, while the
// checkbox loads ticked from it.
TEST_F(AppFixture, FirstLaunchShowsTheDockIconWhileTheCheckboxLoadsTicked) {
    // Regular means the Dock icon shows, even though the checkbox below reads On from the
    // registered default of 1.
    EXPECT_EQ(sim().application->activationPolicy(), platform::ui::ActivationPolicy::Regular);
    EXPECT_EQ(app().general().controls.hideDockIcon->state(), platform::ui::ControlState::On);
}

}  // namespace
