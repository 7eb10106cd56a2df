#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/host/dbus/LastAnswer.h"

namespace {

using platform::host::dbus::LastAnswer;

TEST(LastAnswerTest, OneQuestionAtATimeAndTheLastAnswerStandsUntilTheNext) {
    std::vector<LastAnswer<int>::Answer> asked;
    auto answer = std::make_unique<LastAnswer<int>>([&](LastAnswer<int>::Answer reply) { asked.push_back(reply); });

    EXPECT_EQ(answer->read(), std::nullopt);
    EXPECT_EQ(answer->read(), std::nullopt);
    ASSERT_EQ(asked.size(), 1u);  // a caller reading often does not pile up questions

    asked[0](5);
    EXPECT_EQ(answer->read(), 5);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(answer->read(), 5);  // until the next answer comes
    EXPECT_EQ(asked.size(), 2u);

    asked[1](std::nullopt);  // a failed answer forgets the last one
    EXPECT_EQ(answer->read(), std::nullopt);
    ASSERT_EQ(asked.size(), 3u);

    answer.reset();
    asked[2](7);  // a late answer to an owner that is gone is dropped
}

}  // namespace
