/*
 * Checks that HostProcessorLoad reads per-processor tick counters and the processor count from a
 * folder laid out like the host's, and tests the two text parsers it relies on. Fixtures come
 * read-only from hostFixture, or as a writable FixtureCopy whose proc/stat is rewritten between
 * readings of one instance.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/host/HostProcessorLoad.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

using platform::host::HostProcessorLoad;
using platform::system::ProcessorTicks;

TEST(HostProcessorLoadTest, ReadsEachProcessorsCounters) {
    HostProcessorLoad load(hostFixture("laptop"));
    EXPECT_EQ(load.processorCount(), 4u);
    const auto ticks = load.ticks();
    ASSERT_TRUE(ticks);
    ASSERT_EQ(ticks->size(), 4u);
    // user; system + irq + softirq; idle + iowait; nice. Stolen time counts nowhere.
    EXPECT_EQ((*ticks)[0], (ProcessorTicks{1393, 289 + 20 + 0, 917 + 6, 28}));
    EXPECT_EQ((*ticks)[3], (ProcessorTicks{1116, 98 + 1 + 0, 928 + 5, 28}));
    // Reading again reads afresh.
    EXPECT_EQ(load.ticks(), ticks);
}

// The desktop fixture has no online list, so the count is unknown, while its stat lines still give
// two processors.
TEST(HostProcessorLoadTest, CountIsUnknownWithoutTheOnlineList) {
    HostProcessorLoad load(hostFixture("desktop"));
    EXPECT_EQ(load.processorCount(), std::nullopt);
    EXPECT_EQ(load.ticks()->size(), 2u);
}

TEST(HostProcessorLoadTest, MissingStatisticsAreAFailure) {
    FixtureCopy machine("status-only");
    EXPECT_FALSE(HostProcessorLoad::available(machine.root()));
    HostProcessorLoad load(machine.root());
    EXPECT_EQ(load.ticks(), std::nullopt);
}

TEST(HostProcessorLoadTest, ReadsLongFilesAndChangesBetweenReadings) {
    FixtureCopy machine("desktop");
    const auto stat = machine.root() / "proc/stat";
    // Rewrites proc/stat with the aggregate line, count per-processor lines and a trailing
    // non-processor line; only the numbered lines end up in the result.
    const auto writeProcessors = [&](int count, std::uint64_t user) {
        std::ofstream out(stat);
        out << "cpu  1 2 3 4 5 6 7 8 9 10\n";
        for (int i = 0; i < count; ++i) {
            out << "cpu" << i << " " << user << " 1 2 3 4 5 6 7 8 9\n";
        }
        out << "intr 1\n";
    };
    writeProcessors(600, 5);  // far beyond the first read's buffer
    HostProcessorLoad load(machine.root());
    auto ticks = load.ticks();
    ASSERT_TRUE(ticks);
    EXPECT_EQ(ticks->size(), 600u);
    // After the name come user 5, nice 1, system 2, idle 3, iowait 4, irq 5, softirq 6, then steal
    // 7 onward, giving {5, 2+5+6, 3+4, 1}.
    EXPECT_EQ(ticks->back(), (ProcessorTicks{5, 2 + 5 + 6, 3 + 4, 1}));

    // Counters beyond 32 bits wrap like the counters readers expect.
    writeProcessors(2, (1ULL << 32) + 9);
    ticks = load.ticks();
    ASSERT_TRUE(ticks);
    EXPECT_EQ(ticks->size(), 2u);
    // (1 << 32) + 9 keeps only its low 32 bits, which is 9.
    EXPECT_EQ(ticks->front().user, 9u);
}

TEST(HostProcessorLoadTest, ParsesKernelTexts) {
    using platform::host::parseProcessorTicks;
    // Kernel order is user, nice, system, idle, so 10 20 30 40 becomes {10, 30, 40, 20}. Text with
    // only the aggregate line, a non-number or nothing at all gives nullopt.
    EXPECT_EQ(parseProcessorTicks("cpu0 10 20 30 40\n"), (std::vector<ProcessorTicks>{{10, 30, 40, 20}}));
    EXPECT_EQ(parseProcessorTicks("cpu  1 2 3 4\nintr 5\n"), std::nullopt);
    EXPECT_EQ(parseProcessorTicks("cpu0 10 20 x\n"), std::nullopt);
    EXPECT_EQ(parseProcessorTicks(""), std::nullopt);

    using platform::host::countProcessorList;
    // Ranges count inclusively, so 0-3,6,8-9 is 4 + 1 + 2 = 7. A reversed or open range, a letter,
    // or empty text has no count.
    const std::pair<const char*, std::optional<std::uint32_t>> lists[] = {
        {"0-3", 4}, {"0", 1}, {"0-3,6,8-9\n", 7}, {"", std::nullopt}, {"3-1", std::nullopt}, {"a", std::nullopt},
        {"0-", std::nullopt}};
    for (const auto& [list, count] : lists) {
        EXPECT_EQ(countProcessorList(list), count) << list;
    }
}

}  // namespace
