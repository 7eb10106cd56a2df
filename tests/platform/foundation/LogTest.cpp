#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/foundation/Log.h"

using platform::Log;

TEST(LogTest, CaptureKeepsSentencesInOrderUntilCleared) {
    Log log(Log::Sink::Capture);
    log.write("Session has started");
    log.write("Session has ended");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Session has started", "Session has ended"}));
    EXPECT_TRUE(log.contains("has ended"));
    EXPECT_FALSE(log.contains("Korvane: "));
    log.clear();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(log.contains("Session"));
}

TEST(LogTest, WriteOnceSaysEachFactOnceUntilCleared) {
    Log log(Log::Sink::Capture);
    log.writeOnce("battery", "No battery found");
    log.writeOnce("battery", "No battery found");
    log.writeOnce("lid", "No lid switch found");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"No battery found", "No lid switch found"}));
    log.clear();
    log.writeOnce("battery", "No battery found");
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(LogTest, StandardErrorGetsPrefixedLinesAndCapturesNothing) {
    Log log(Log::Sink::StandardError);
    testing::internal::CaptureStderr();
    log.write("Applied single-use system power assertion");
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "Korvane: Applied single-use system power assertion\n");
    EXPECT_TRUE(log.lines().empty());
}

TEST(LogTest, ConcurrentWritersLoseNoLine) {
    Log log(Log::Sink::Capture);
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&log, t] {
            for (int i = 0; i < kLines; ++i) {
                log.write("writer " + std::to_string(t) + " line " + std::to_string(i));
                log.writeOnce("shared", "said once");
            }
        });
    }
    for (auto& writer : writers) writer.join();
    auto lines = log.lines();
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines + 1));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "said once"), 1);
}
