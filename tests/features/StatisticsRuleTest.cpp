// The statistics' sums on their own, without a launch: how a running count
// reads, what a stored "Session Durations" value holds, the average and the
// total that never wraps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "features/statistics/StatisticsArithmetic.h"

namespace {

using platform::Value;
// The ends of the range, used to check that the sums clamp rather than wrap.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(StatisticsRule, ACountReadsFromItsFirstSecond) {
    const struct {
        double elapsed;
        int64_t seconds;
    } cases[] = {
        {0.0, 1},          {0.999, 1},  {1.0, 2},         {2.5, 3},
        {86.0, 87},        {-0.5, 0},   {-1e-9, 0},       {std::nan(""), 0},
        {9.5e18, kMax},    {1e300, kMax}, {std::numeric_limits<double>::infinity(), kMax},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(countedSeconds(c.elapsed), c.seconds) << c.elapsed;
    }
}

// A leading 0 is dropped only when it comes first, so {10, 0} keeps both values. A numeric string
// is read as a number. A nested list, a non-list or nothing stored gives nullopt. The sum
// saturates, so {kMax, kMax} averages to kMax / 2, and {3, 87} averages to 90 / 2 = 45.
TEST(StatisticsRule, StoredDurationsAreAListOfNumbersAfterTheirPlaceholder) {
    const auto list = [](std::vector<Value> values) { return Value::array(std::move(values)); };
    const struct {
        const char* what;
        Value stored;
        std::optional<std::vector<int64_t>> durations;
        int64_t average;
    } cases[] = {
        {"the placeholder alone", list({Value(int64_t{0})}), std::vector<int64_t>{}, 0},
        {"two sessions", list({Value(int64_t{0}), Value(int64_t{3}), Value(int64_t{87})}),
         std::vector<int64_t>{3, 87}, 45},
        {"no placeholder", list({Value(int64_t{10}), Value(int64_t{0})}), std::vector<int64_t>{10, 0}, 5},
        {"an empty list", list({}), std::vector<int64_t>{}, 0},
        {"a number's text counts", list({Value(int64_t{0}), Value("3")}), std::vector<int64_t>{3}, 3},
        {"a list among them", list({Value(int64_t{0}), list({Value(int64_t{3})})}), std::nullopt, 0},
        {"not a list", Value(int64_t{3}), std::nullopt, 0},
        {"nothing stored", Value(), std::nullopt, 0},
        {"sums past the range hold", list({Value(kMax), Value(kMax)}), std::vector<int64_t>{kMax, kMax}, kMax / 2},
    };
    for (const auto& c : cases) {
        const auto durations = recordedDurations(c.stored);
        EXPECT_EQ(durations, c.durations) << c.what;
        if (durations) {
            EXPECT_EQ(sumOf(*durations).average(), c.average) << c.what;
        }
    }
}

TEST(StatisticsRule, TheTotalHoldsAtTheEndsOfTheRange) {
    const struct {
        int64_t total, seconds, sum;
        bool saturated;
    } cases[] = {
        {90, 3, 93, false}, {0, 0, 0, false}, {kMax - 1, 1, kMax, false},
        {kMax, 1, kMax, true}, {kMax - 5, 10, kMax, true}, {kMin, -1, kMin, true},
    };
    for (const auto& c : cases) {
        // The flag starts opposite to the expected value, so the check proves addedToTotal writes
        // it in both directions.
        bool saturated = !c.saturated;
        // kMax - 5 + 10 clamps to kMax and sets the flag, while kMax - 1 + 1 reaches kMax exactly
        // and does not set it.
        EXPECT_EQ(addedToTotal(c.total, c.seconds, &saturated), c.sum) << c.total << " + " << c.seconds;
        EXPECT_EQ(saturated, c.saturated) << c.total << " + " << c.seconds;
    }
}

}  // namespace
