/*
 * Checks how KorvSession takes and releases power assertions and switches closed-display mode,
 * using simulated services from SessionHarness. Single-use and trigger sessions each have a system
 * slot and a display slot. The start methods fill them, and the end methods empty them and write
 * log lines. endAllPowerAssertions empties every slot and also switches closed-display mode off,
 * removing its marker file and storing the cdmEnabled default. Each test builds a fresh harness
 * and reads the simulated store's held list and call record, the captured log, and the marker
 * file. The last tests cover the session's observed properties and how kind and origin follow its
 * flags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "tests/app/KorvSessionTestSupport.h"

namespace {

// Names the session gives its assertions; the tests match held assertions by these names.
constexpr const char* kSingleSystem = "Korvane (Single-Use - System)";
constexpr const char* kSingleDisplay = "Korvane (Single-Use - Display)";
constexpr const char* kTriggerSystem = "Korvane (Trigger - System)";
constexpr const char* kTriggerDisplay = "Korvane (Trigger - Display)";

// Keeps the order held() lists them in, because the expectations compare names by position.
std::vector<std::string> heldNames(const platform::sim::SimPowerAssertions& assertions) {
    std::vector<std::string> names;
    for (const auto& a : assertions.held()) names.push_back(a.name);
    return names;
}

TEST(KorvSessionAssertionsTest, SingleUsePairHonoursDisplaySleep) {
    SessionHarness h;
    // With true, the display may sleep, so only the system assertion is taken.
    h.session->startSinglePowerAssertions(true);
    EXPECT_EQ(heldNames(h.assertions), (std::vector<std::string>{kSingleSystem}));
    EXPECT_EQ(h.assertions.held()[0].type, "PreventUserIdleSystemSleep");
    EXPECT_EQ(h.assertions.held()[0].level, 255u);
    EXPECT_TRUE(h.session->returnCanDisplaySleep());
    EXPECT_TRUE(h.log.contains("Applied single-use system power assertion"));

    // All slots are emptied first, so the next start begins from nothing held.
    h.session->endAllPowerAssertions();
    // With false, the display must stay awake, so the display assertion is taken as well.
    h.session->startSinglePowerAssertions(false);
    EXPECT_EQ(heldNames(h.assertions), (std::vector<std::string>{kSingleSystem, kSingleDisplay}));
    EXPECT_EQ(h.assertions.held()[1].type, "PreventUserIdleDisplaySleep");
    EXPECT_FALSE(h.session->returnCanDisplaySleep());
    EXPECT_TRUE(h.log.contains("Applied single-use display power assertion"));
}

TEST(KorvSessionAssertionsTest, TriggerPairUsesItsOwnSlotsAndNames) {
    SessionHarness h;
    h.session->startTriggerPowerAssertions(false);
    EXPECT_EQ(heldNames(h.assertions), (std::vector<std::string>{kTriggerSystem, kTriggerDisplay}));
    EXPECT_FALSE(h.session->returnCanDisplaySleep());
    EXPECT_TRUE(h.log.contains("Applied Trigger system power assertion"));
    EXPECT_TRUE(h.log.contains("Applied Trigger display power assertion"));

    // The single-use release leaves the Trigger display assertion alone.
    h.session->endSingleDisplayPA();
    EXPECT_FALSE(h.session->returnCanDisplaySleep());
    // Once neither display slot holds an assertion, the display may sleep again.
    h.session->endTriggerDisplayPA();
    EXPECT_EQ(heldNames(h.assertions), (std::vector<std::string>{kTriggerSystem}));
    EXPECT_TRUE(h.session->returnCanDisplaySleep());
}

TEST(KorvSessionAssertionsTest, DisplayReleaseOnAnEmptySlotStillLogs) {
    SessionHarness h;
    // Both display slots are empty, so no release reaches the simulated store, yet each end still
    // writes its release line.
    h.session->endSingleDisplayPA();
    h.session->endTriggerDisplayPA();
    EXPECT_EQ(h.assertions.record().count("release"), 0u);
    EXPECT_TRUE(h.log.contains("Released single-use display power assertion"));
    EXPECT_TRUE(h.log.contains("Released Trigger display power assertion"));
}

TEST(KorvSessionAssertionsTest, EndAllReleasesEverySlotInOrderAndSwitchesClosedDisplayOff) {
    SessionHarness h;
    h.session->startTriggerPowerAssertions(false);
    h.session->startSinglePowerAssertions(false);
    // The log is cleared so the check below sees only what endAllPowerAssertions writes.
    h.log.clear();
    h.session->endAllPowerAssertions();
    EXPECT_TRUE(h.assertions.held().empty());
    const auto& calls = h.assertions.record().calls();
    // Trigger ids 1 and 2, single-use ids 3 and 4: released single-use first.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
              (std::vector<std::string>{"release 3", "release 4", "release 1", "release 2"}));
    // The last call to the switch is "set off", although the mode was never switched on.
    EXPECT_EQ(h.closedDisplay.record().calls().back(), "set off");
    // The four releases write no log lines; only the switch-off line is written.
    EXPECT_EQ(h.log.lines(), (std::vector<std::string>{"CDM has been disabled"}));
    // Released slots stay empty: a second end releases nothing.
    h.session->endAllPowerAssertions();
    EXPECT_EQ(h.assertions.record().count("release"), 4u);
}

TEST(KorvSessionAssertionsTest, FailedCreationIsReportedAndLeavesTheSlotEmpty) {
    SessionHarness h;
    // Every creation in the simulated store now fails.
    h.assertions.setCreateFails(true);
    h.session->startSinglePowerAssertions(false);
    h.session->startTriggerDisplayPA();
    EXPECT_TRUE(h.log.contains("Failed to apply single-use system power assertion"));
    EXPECT_TRUE(h.log.contains("Failed to apply single-use display power assertion"));
    EXPECT_TRUE(h.log.contains("Failed to apply Trigger display power assertion"));
    EXPECT_FALSE(h.log.contains("Applied"));
    // Nothing is held after the failures, so the display may sleep.
    EXPECT_TRUE(h.session->returnCanDisplaySleep());
    h.session->endAllPowerAssertions();
    // The failed slots stayed empty, so ending everything releases nothing.
    EXPECT_EQ(h.assertions.record().count("release"), 0u);
}

TEST(KorvSessionAssertionsTest, CreatingIntoAHeldSlotReleasesTheHeldAssertionFirst) {
    SessionHarness h;
    // Starting the same slot twice still leaves one assertion of each name held, so repeated
    // starts do not stack.
    h.session->startSingleDisplayPA();
    h.session->startSingleDisplayPA();
    h.session->startTriggerPowerAssertions(true);
    h.session->startTriggerPowerAssertions(true);
    EXPECT_EQ(heldNames(h.assertions), (std::vector<std::string>{kSingleDisplay, kTriggerSystem}));
    h.session->endAllPowerAssertions();
    EXPECT_TRUE(h.assertions.held().empty());
}

TEST(KorvSessionAssertionsTest, ReleaseEmptiesTheSlotWhateverTheSystemAnswers) {
    SessionHarness h;
    h.session->startSingleDisplayPA();
    // Released directly in the simulated store, so the session's slot still records an id that is
    // no longer held.
    h.assertions.release(h.assertions.held()[0].id);  // gone behind the record's back
    h.session->endSingleDisplayPA();
    // The slot counts as empty after the end call, even though that id had already been released.
    EXPECT_TRUE(h.session->returnCanDisplaySleep());
}

// Fixture with helpers that read the closed-display marker file named by the session.
class ClosedDisplayTest : public ::testing::Test {
protected:
    bool markerExists() const { return platform::files::exists(h.session->closedDisplayMarkerFile()); }
    std::string markerText() const {
        return platform::files::readFile(h.session->closedDisplayMarkerFile(), 1024).value_or("<none>");
    }

    SessionHarness h;
};

TEST_F(ClosedDisplayTest, SwitchingOnWritesTheMarkerAndTheStoredState) {
    EXPECT_TRUE(h.session->enableCDM(true));
    EXPECT_TRUE(h.closedDisplay.isOn());
    // The marker lives under the Support folder handed to the session by the harness.
    EXPECT_EQ(h.session->closedDisplayMarkerFile(),
              h.folder / "Support" / "cdmPowerAdapter" / "cdmPowerAdapter.korvane");
    EXPECT_EQ(markerText(), "CDM session active");
    EXPECT_TRUE(h.defaults->boolForKey("cdmEnabled"));
    EXPECT_TRUE(h.log.contains("CDM has been enabled"));

    // Every call runs in full, also when the mode does not change.
    EXPECT_TRUE(h.session->enableCDM(true));
    // Two "set on" calls: the repeated call reached the switch again.
    EXPECT_EQ(h.closedDisplay.record().count("set on"), 2u);

    EXPECT_TRUE(h.session->enableCDM(false));
    EXPECT_FALSE(markerExists());
    EXPECT_FALSE(h.defaults->boolForKey("cdmEnabled"));
    // Switching off stores false; it does not remove the key.
    EXPECT_TRUE(h.defaults->contains("cdmEnabled"));
    EXPECT_TRUE(h.log.contains("CDM has been disabled"));
}

TEST_F(ClosedDisplayTest, EndAllWithNothingHeldStillSwitchesOff) {
    h.session->enableCDM(true);
    // Nothing is held, yet ending everything still switches the mode off, removes the marker and
    // stores false.
    h.session->endAllPowerAssertions();
    EXPECT_FALSE(h.closedDisplay.isOn());
    EXPECT_FALSE(markerExists());
    EXPECT_FALSE(h.defaults->boolForKey("cdmEnabled"));
}

TEST_F(ClosedDisplayTest, RefusedSwitchOnWritesNoMarkerAndStoresTheRealState) {
    // The switch now refuses every change.
    h.closedDisplay.setFails(true);
    EXPECT_FALSE(h.session->enableCDM(true));
    EXPECT_FALSE(markerExists());
    // The stored value is the mode's actual state, false, not the requested true.
    EXPECT_TRUE(h.defaults->contains("cdmEnabled"));
    EXPECT_FALSE(h.defaults->boolForKey("cdmEnabled"));
    EXPECT_TRUE(h.log.contains("CDM could not be enabled"));
    EXPECT_FALSE(h.log.contains("CDM has been enabled"));
}

TEST_F(ClosedDisplayTest, RefusedSwitchOffLeavesTheModeAndItsMarkerOn) {
    h.session->enableCDM(true);
    h.closedDisplay.setFails(true);
    // A refused switch-off changes nothing: the mode, the marker text and the stored true all
    // stay.
    EXPECT_FALSE(h.session->enableCDM(false));
    EXPECT_TRUE(h.closedDisplay.isOn());
    EXPECT_EQ(markerText(), "CDM session active");
    EXPECT_TRUE(h.defaults->boolForKey("cdmEnabled"));
    EXPECT_TRUE(h.log.contains("CDM could not be disabled"));

    // The next session end tries again.
    h.closedDisplay.setFails(false);
    h.session->endAllPowerAssertions();
    EXPECT_FALSE(h.closedDisplay.isOn());
    EXPECT_FALSE(markerExists());
}

// Observers are called on every set, even when the value does not change: setActive(true) twice
// yields "active" twice.
TEST(KorvSessionRecordTest, ObservedPropertiesNotifyOnEverySet) {
    SessionHarness h;
    KorvSession& s = *h.session;
    std::vector<std::string> heard;
    s.activeProperty().observe([&](bool, bool now) { heard.push_back(now ? "active" : "inactive"); });
    s.timeRemainingProperty().observe([&](std::int64_t, std::int64_t now) { heard.push_back(std::to_string(now)); });
    s.cdmEnabledProperty().observe([&](bool, bool now) { heard.push_back(now ? "cdm" : "no cdm"); });
    s.setActive(false);
    s.setActive(true);
    s.setActive(true);
    s.setTimeRemaining(0);
    s.setCdmEnabled(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"inactive", "active", "active", "0", "no cdm"}));
    EXPECT_TRUE(s.isActive());
}

// Each later flag overrides the earlier ones: timed over indefinite, then download, until-clock,
// trigger and app-based. Origin turns to trigger once the trigger flag is set.
TEST(KorvSessionRecordTest, KindAndOriginFollowTheFlagsInOrder) {
    SessionHarness h;
    KorvSession& s = *h.session;
    EXPECT_EQ(s.kind(), SessionKindIndefinite);
    EXPECT_EQ(s.origin(), SessionOriginSingleUse);
    // A nonzero remaining time turns the indefinite kind into timed.
    s.setTimeRemaining(10);
    EXPECT_EQ(s.kind(), SessionKindTimed);
    s.setDownload(true);
    EXPECT_EQ(s.kind(), SessionKindDownload);
    s.setClockBased(true);
    EXPECT_EQ(s.kind(), SessionKindUntilClock);
    s.setTrigger(true);
    EXPECT_EQ(s.kind(), SessionKindTrigger);
    EXPECT_EQ(s.origin(), SessionOriginTrigger);
    s.setAppBased(true);
    EXPECT_EQ(s.kind(), SessionKindAppBased);
}

}  // namespace
