/*
 * Checks the bus thread's blocking calls: a call that runs past the wait limit returns nothing at
 * once and its late answer is given to the discard callback afterwards, while a call to a bus that
 * cannot be reached returns nothing and is logged.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

using platform::host::dbus::BusKind;
using platform::host::dbus::BusThread;

TEST(BusThreadTest, AnAnswerTooLateIsDiscardedAndAMissingBusAnswersAtOnce) {
    HostOnBuses host({});
    ASSERT_TRUE(host.buses.ready());
    auto& bus = *host.bus;

    std::atomic<int> discarded{0};
    const auto started = std::chrono::steady_clock::now();
    const auto late = bus.call<int>(
        BusKind::System,
        [](sd_bus*) -> std::optional<int> {
            // Sleeps 300 ms past the limit so the caller must give up before the answer exists.
            std::this_thread::sleep_for(BusThread::kWaitLimit + std::chrono::milliseconds(300));
            return 7;
        },
        [&](int& answer) { discarded = answer; });
    EXPECT_EQ(late, std::nullopt);
    // Returning within 250 ms of the limit shows the caller did not wait for the answer due 300 ms
    // past it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, BusThread::kWaitLimit + std::chrono::milliseconds(250));
    EXPECT_TRUE(host.runUntil([&] { return discarded == 7; }));
    EXPECT_EQ(bus.call<int>(BusKind::Session, [](sd_bus*) { return std::optional<int>(8); }), 8);

    host.bus.reset();
    // No socket exists at this path, so the new thread finds no system bus.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/korvane-test-bus", 1);
    BusThread missing(*host.platform.runLoop, *host.platform.log);
    EXPECT_FALSE(missing.connected(BusKind::System));
    EXPECT_EQ(missing.call<int>(BusKind::System, [](sd_bus*) { return std::optional<int>(9); }), std::nullopt);
    EXPECT_TRUE(host.platform.log->contains("The system bus cannot be reached"));
}

}  // namespace
