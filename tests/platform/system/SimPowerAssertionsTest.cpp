/*
 * Tests a simulated power-assertion service that belongs to one process id and name. create
 * returns a nonzero id for each assertion, or nullopt when it is told to fail. release removes an
 * assertion, and held, isHeld and the per-process listing read the current set. record keeps every
 * create and release call as text, including repeated ones. When it is given a log, the simulator
 * writes one line for each assertion it creates and each one it releases.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/sim/SimPowerAssertions.h"

namespace {

using platform::sim::SimPowerAssertions;
using platform::system::AssertionRecord;
using platform::system::AssertionType;
using platform::system::ProcessAssertions;

TEST(SimPowerAssertionsTest, HoldsNamedAssertionsUntilReleased) {
    // The process name given here becomes the first field of each held record.
    SimPowerAssertions assertions(77, "Korvane");
    const auto first = assertions.create(AssertionType::PreventUserIdleSystemSleep, "keep awake", 255);
    const auto second = assertions.create(AssertionType::PreventUserIdleDisplaySleep, "keep lit", 255);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, 0u);
    // Each create hands out a distinct id, and none of them is zero.
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(assertions.isHeld("keep lit"));

    EXPECT_TRUE(assertions.release(*first));
    // A second release of the same id returns false, but it still appears among the recorded calls
    // below.
    EXPECT_FALSE(assertions.release(*first));
    EXPECT_FALSE(assertions.isHeld("keep awake"));
    // Only the second assertion remains, with its type written out as text.
    EXPECT_EQ(assertions.held(), (std::vector<AssertionRecord>{
                                     {"Korvane", "PreventUserIdleDisplaySleep", "keep lit", 255, *second}}));
    EXPECT_EQ(assertions.record().calls(),
              (std::vector<std::string>{"create PreventUserIdleSystemSleep \"keep awake\" 255",
                                        "create PreventUserIdleDisplaySleep \"keep lit\" 255",
                                        "release " + std::to_string(*first), "release " + std::to_string(*first)}));
}

TEST(SimPowerAssertionsTest, ListsOwnAndOtherProcessesByProcessId) {
    SimPowerAssertions assertions(77, "Korvane");
    const AssertionRecord remote{"screensharingd", "UserIsActive", "Remote user is connected", 255, 5};
    // Two other processes, given out of pid order, each hold the same record.
    assertions.setOtherProcesses({{300, {remote}}, {12, {remote}}});
    // The listing includes only these two entries until this process holds something.
    EXPECT_EQ(assertions.assertionsByProcess()->size(), 2u);  // nothing of our own held yet

    const auto id = assertions.create(AssertionType::PreventUserIdleSystemSleep, "mine", 255);
    const auto listing = assertions.assertionsByProcess();
    ASSERT_TRUE(listing);
    std::vector<std::int32_t> pids;
    for (const ProcessAssertions& p : *listing) pids.push_back(p.pid);
    // The listing is sorted by pid, and this process's own entry, 77, falls between the other two.
    EXPECT_EQ(pids, (std::vector<std::int32_t>{12, 77, 300}));
    // Index 1 is this process's entry, since 12 sorts first.
    EXPECT_EQ((*listing)[1].assertions.at(0).id, *id);

    assertions.setListingFails(true);
    // A failing listing yields nullopt rather than a partial list.
    EXPECT_EQ(assertions.assertionsByProcess(), std::nullopt);
}

TEST(SimPowerAssertionsTest, RefusedCreationHoldsNothingAndLoggingFormSaysWhatItDoes) {
    platform::Log log(platform::Log::Sink::Capture);
    SimPowerAssertions assertions(77, "Korvane", &log);
    assertions.setCreateFails(true);
    // A refused create returns nullopt, holds nothing and writes no log line.
    EXPECT_EQ(assertions.create(AssertionType::PreventUserIdleSystemSleep, "x", 255), std::nullopt);
    EXPECT_TRUE(assertions.held().empty());
    EXPECT_TRUE(log.lines().empty());

    assertions.setCreateFails(false);
    const auto id = assertions.create(AssertionType::PreventUserIdleSystemSleep, "Korvane (Trigger - System)", 255);
    assertions.release(*id);
    // The successful create that follows the refusal shows as assertion 1 in the logged text,
    // which names its type in parentheses.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "In-process power assertion 1 created: Korvane (Trigger - System) (PreventUserIdleSystemSleep)",
                  "In-process power assertion 1 released"}));
}

}  // namespace
