/*
 * Checks that LidStateMessages refuses an empty callback. Once subscribed, each change of the
 * simulated lid arrives in order as one clamshell message, with argument 1 for closed and 0 for
 * open.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/host/lid/LidStateMessages.h"
#include "platform/sim/SimLidState.h"

namespace {

TEST(LidStateMessages, EveryLidChangeBecomesAClamshellMessage) {
    platform::sim::SimLidState lid;
    platform::host::LidStateMessages messages(lid);
    EXPECT_FALSE(messages.subscribe({}));

    std::vector<std::pair<uint32_t, uint64_t>> received;
    ASSERT_TRUE(messages.subscribe([&](uint32_t type, uint64_t argument) { received.emplace_back(type, argument); }));
    lid.setClosed(true);
    lid.setClosed(false);
    const auto clamshell = platform::system::kClamshellStateChangeMessage;
    EXPECT_EQ(received, (std::vector<std::pair<uint32_t, uint64_t>>{{clamshell, 1}, {clamshell, 0}}));
}

}  // namespace
