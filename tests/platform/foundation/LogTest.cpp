/*
 * Tests Log in both sinks. Capture keeps written sentences in memory for lines and contains, while
 * StandardError prints each one with a prefix and keeps nothing. Further tests cover writeOnce,
 * which says a fact once per key, and escapedForLog, which escapes and shortens outside text. The
 * last test checks that concurrent writers lose no line and repeat no writeOnce.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/LogText.h"

using platform::Log;

TEST(LogTest, CaptureKeepsSentencesInOrderUntilCleared) {
    Log log(Log::Sink::Capture);
    log.write("Session has started");
    log.write("Session has ended");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Session has started", "Session has ended"}));
    EXPECT_TRUE(log.contains("has ended"));
    // Captured lines carry no prefix; the prefix is added only on the standard error sink.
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
    // clear forgets the writeOnce keys as well as the lines, so the same fact can be logged again.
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

TEST(LogTest, TextsFromOutsideAreEscapedAndCut) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string logged;
    };
    // Control characters, DEL, a C1 control and invalid UTF-8 bytes become backslash or hex
    // escapes, while valid UTF-8 stays as it is. The limit counts characters, not bytes, so limit
    // 2 keeps two é's, and a shortened text ends with an ellipsis.
    const Case cases[] = {
        {"1\nKorvane: FORGED LINE", 100, "1\\nKorvane: FORGED LINE"},
        {"tab\there\r\x1b[2J\x7f", 100, "tab\\there\\r\\x1b[2J\\x7f"},
        {"caf\xC3\xA9 \xE2\x80\xA6 \xC2\x85", 100, "caf\xC3\xA9 \xE2\x80\xA6 \\x85"},
        {"bad \xFF\xC3 bytes", 100, "bad \\xff\\xc3 bytes"},
        {std::string("nul\0!", 5), 100, "nul\\x00!"},
        {std::string(150, '7'), 100, std::string(100, '7') + "\xE2\x80\xA6"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9\xE2\x80\xA6"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::escapedForLog(c.text, c.limit), c.logged) << c.logged;
}

TEST(LogTest, NoSentenceCanForgeALineOfItsOwn) {
    Log log(Log::Sink::StandardError);
    testing::internal::CaptureStderr();
    log.write("Created bookmark: 12 bytes\nFor drive: /media/x\r\x1b[1A");
    // A newline inside a sentence is kept, but its continuation starts with a tab, so it cannot
    // begin with the prefix; the carriage return and escape byte are escaped.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Korvane: Created bookmark: 12 bytes\n\tFor drive: /media/x\\r\\x1b[1A\n");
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
    // Each write lands once, and writeOnce called from all four threads records its line exactly
    // once: 4 × 500 lines plus 1.
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines + 1));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "said once"), 1);
}
