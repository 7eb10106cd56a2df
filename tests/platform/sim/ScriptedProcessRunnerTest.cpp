/*
 * Checks the scripted runner. run answers by exact argument vector and falls back to a default
 * answer, and a later answer for the same vector replaces the earlier one. With no answer set, a
 * run reports not started with exit status -1, while detached launches succeed until that default
 * is turned off. Each run and launch is recorded in order with whether it was detached, can be
 * counted by exact vector, and is cleared on demand.
 */
#include <gtest/gtest.h>

#include "platform/sim/ScriptedProcessRunner.h"

using platform::ProcessResult;
using platform::sim::ScriptedProcessRunner;

TEST(ScriptedProcessRunnerTest, AnswersByExactArgumentVector) {
    ScriptedProcessRunner runner;
    runner.answer({"powertool", "-g"}, ProcessResult{true, 0, "on mains"});
    runner.setDefaultAnswer(ProcessResult{true, 1, "unknown"});

    EXPECT_EQ(runner.run({"powertool", "-g"}).output, "on mains");
    // A longer vector does not match its prefix, so it gets the default answer.
    EXPECT_EQ(runner.run({"powertool", "-g", "batt"}).exitStatus, 1);
    EXPECT_EQ(runner.run({"powertool"}).output, "unknown");

    runner.answer({"powertool", "-g"}, ProcessResult{true, 2, "replaced"});
    EXPECT_EQ(runner.run({"powertool", "-g"}).exitStatus, 2);
}

TEST(ScriptedProcessRunnerTest, UnknownProgramsDoNotStartByDefault) {
    ScriptedProcessRunner runner;
    ProcessResult result = runner.run({"anything"});
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.exitStatus, -1);
    EXPECT_TRUE(runner.launchDetached({"anything"}));
    runner.setDefaultDetached(false);
    runner.answerDetached({"open", "app"}, true);
    EXPECT_FALSE(runner.launchDetached({"anything"}));
    EXPECT_TRUE(runner.launchDetached({"open", "app"}));
}

TEST(ScriptedProcessRunnerTest, RecordsEveryCallInOrder) {
    ScriptedProcessRunner runner;
    runner.run({"a", "1"});
    runner.launchDetached({"b"});
    runner.run({"a", "1"});
    using Call = ScriptedProcessRunner::Call;
    EXPECT_EQ(runner.calls(), (std::vector<Call>{{{"a", "1"}, false}, {{"b"}, true}, {{"a", "1"}, false}}));
    EXPECT_EQ(runner.callCount({"a", "1"}), 2u);
    // Counting matches whole vectors, so {"a"} counts none of the {"a", "1"} calls.
    EXPECT_EQ(runner.callCount({"a"}), 0u);
    runner.clearCalls();
    EXPECT_TRUE(runner.calls().empty());
}
