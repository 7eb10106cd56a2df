// Download sessions: the measure, the progress attribute, the end rule and
// the session on the simulated host.

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/SessionStartCode.h"
#include "features/downloads/DownloadMeasure.h"
#include "features/downloads/DownloadSession.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SimBackgroundWork.h"
#include "platform/sim/SimDownloadFiles.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/DownloadControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Value.h"

namespace {

// The poll at which the session ends (1-based), or 0 when it runs through
// the sequence; -1 in the sequence is a deleted file.
int endingPoll(const std::vector<int64_t>& blocks, uint64_t timeout) {
    // The helper carries previous and count from poll to poll through recordDownloadGrowth and
    // asks downloadShouldEnd after each poll. In this way it reproduces the rule without a
    // session.
    uint64_t previous = 0;
    uint64_t count = std::numeric_limits<uint64_t>::max();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // A negative entry is a deleted file. Its size is not recorded; only the missing flag
        // reaches the end rule.
        const bool missing = blocks[i] < 0;
        if (!missing) recordDownloadGrowth(static_cast<uint64_t>(blocks[i]), previous, count);
        // The returned number is 1-based, so the first poll that ends the session returns 1.
        if (downloadShouldEnd(count, timeout, missing)) return static_cast<int>(i + 1);
    }
    return 0;
}

std::vector<int64_t> repeated(int64_t value, std::size_t times) { return std::vector<int64_t>(times, value); }

TEST(DownloadRule, EndsAfterTheLimitWithoutGrowthOrWhenTheFileIsGone) {
    // With a limit of 30, a file steady at eight blocks ends at poll 30.
    EXPECT_EQ(endingPoll(repeated(8, 100), 30), 30) << "the first poll counts 2";
    // A file steady at zero blocks ends two polls later, at poll 32.
    EXPECT_EQ(endingPoll(repeated(0, 100), 30), 32) << "an empty file never grows";
    std::vector<int64_t> growing;
    for (int64_t i = 1; i <= 50; ++i) growing.push_back(i);
    EXPECT_EQ(endingPoll(growing, 30), 0);
    std::vector<int64_t> stall = growing;
    stall.resize(200, 50);
    // After growing through poll 50, 31 more polls without growth end the session at poll 81.
    EXPECT_EQ(endingPoll(stall, 30), 50 + 31);
    std::vector<int64_t> shrinking{8, 9, 4, 4, 4};
    // With a limit of 2, the drop from 9 to 4 does not reset the count, so the session ends at the
    // fifth poll.
    EXPECT_EQ(endingPoll(shrinking, 2), 5) << "shrinking is not growing";
    // The file is gone at the third poll, and the session ends at that poll without waiting for
    // the limit.
    EXPECT_EQ(endingPoll({8, 9, -1}, 30), 3);
}

TEST(DownloadRule, OnlyAFiniteProgressCountsAndItIsClamped) {
    struct Case {
        std::optional<std::string> text;
        std::optional<double> percent;
    };
    // The text is a fraction and the result is a percentage clamped to 0..100. For example, "0.42"
    // gives 42, "1e9" gives 100 and "-0.5" gives 0. Absent, empty, non-numeric, nan, inf and
    // "1e39" give no value.
    const Case cases[] = {
        {std::nullopt, std::nullopt}, {"", std::nullopt},  {"0.42", 42.0},     {"nan", std::nullopt},
        {"inf", std::nullopt},        {"1e9", 100.0},      {"-0.5", 0.0},      {"abc", std::nullopt},
        {"0", 0.0},                   {"1e39", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto percent = progressPercent(c.text);
        ASSERT_EQ(percent.has_value(), c.percent.has_value()) << c.text.value_or("(none)");
        if (percent) {
            // A tolerance is used because 0.42 times 100 is not exact in binary floating point.
            EXPECT_NEAR(*percent, *c.percent, 1e-4) << *c.text;
        }
    }

    platform::sim::SimDownloadFiles files;
    files.setFile("/d/big", {8, 4096});
    files.setAttribute("/d/big", kDownloadProgressAttribute, std::string(4096, '9'));
    // Once the attribute fits within the bound, the same file reads 0.5 as 50 percent.
    EXPECT_FALSE(measureDownload(files, "/d/big").percent) << "an attribute longer than the bound is not read";
    files.setAttribute("/d/big", kDownloadProgressAttribute, "0.5");
    EXPECT_EQ(measureDownload(files, "/d/big").percent, 50.0);
}

TEST(DownloadRule, SizesReadAsTheDiskUsageToolShowsThem) {
    // Values under ten units keep one decimal (4096 gives "4.0KB"), and larger ones are whole
    // (12288 gives "12KB"). One byte short of 10 MiB rounds up to "10MB".
    const std::pair<uint64_t, const char*> sizes[] = {
        {0, "0B"}, {4096, "4.0KB"}, {12288, "12KB"}, {1536 * 1024, "1.5MB"}, {10 * 1024 * 1024 - 1, "10MB"},
    };
    for (const auto& [bytes, text] : sizes) {
        EXPECT_EQ(humanReadableSize(bytes), text) << bytes;
    }
    platform::sim::SimDownloadFiles files;
    files.setFile("/d/f", {7, 3000});
    const DownloadPoll poll = measureDownload(files, "/d/f");
    EXPECT_EQ(poll.blocks, 4u) << "1 KiB blocks, rounded up";
    // A path that was never set reads as missing.
    EXPECT_TRUE(measureDownload(files, "/d/none").missing);
}

class DownloadSession : public SessionFixture {
protected:
    platform::sim::SimDownloadFiles& files() const { return *sim().system().downloadFiles; }
    // One poll: the timer's tick, the measure on its queue, the answer on the main loop.
    void poll() {
        // One second fires the poll timer.
        advance(1);
        // Runs the measurement queued on the background work.
        sim().simulatedBackgroundWork().runPending();
        // A zero advance lets the main loop take the measurement's answer without moving time on.
        advance(0);
    }
};

TEST_F(DownloadSession, EndsAfterTheStoredTimeoutOnceTheFileStopsGrowing) {
    // Turning the question off makes the file chooser the first thing that shows, so only a panel
    // answer is queued.
    store("Show Download Timeout", false);
    store("Download Timeout", 5);
    files().setFile("/dl/file.iso", {16, 8000});
    files().setAttribute("/dl/file.iso", kDownloadProgressAttribute, "0.42");
    app().status().showTime.set(true);
    // The answer is queued first because selectFileForMonitoring opens the chooser within the
    // call.
    user().answerNextPanel({true, {"/dl/file.iso"}});
    app().downloadControl().selectFileForMonitoring(nullptr);
    ASSERT_TRUE(active());
    EXPECT_TRUE(session().isDownload());

    poll();
    // The 0.42 progress attribute shows up as 42 in the activation reason after the first poll.
    EXPECT_NE(session().activationReason().value_or("").find("42"), std::string::npos);
    for (uint64_t i = 2; i <= 3; ++i) {
        // Polls two and three grow the file, to 20 and then 22, which resets the stall count.
        files().setFile("/dl/file.iso", {16 + 2 * i, 8000});
        poll();
    }
    for (int i = 0; i < 5; ++i) {
        poll();
        EXPECT_TRUE(active()) << i;
    }
    poll();
    // Five polls without growth keep the session, and the sixth ends it.
    EXPECT_FALSE(active()) << "six polls without growth pass the limit of five";
}

TEST_F(DownloadSession, ADeletedFileEndsTheSessionAtTheNextPollAndTheQuestionStoresTheLimit) {
    files().setFile("/dl/a", {8, 4000});
    // The question comes first here, so the alert answer is queued before the panel answer. The
    // answer leaves "Show Download Timeout" stored false.
    user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0, 0.0, true));
    user().answerNextPanel({true, {"/dl/a"}});
    app().downloadControl().selectFileForMonitoring(nullptr);
    ASSERT_TRUE(active());
    EXPECT_EQ(stored("Show Download Timeout"), platform::Value(false));
    // The limit taken is the first item of the question, 5.
    EXPECT_EQ(app().downloadSession().stallLimit(), 5u) << "the first item is proposed";
    poll();
    files().removeFile("/dl/a");
    poll();
    EXPECT_FALSE(active());
}

// The item chosen again while its question is up: the earlier question goes
// off the screen before the new one comes, so one question shows and it is
// the one that answers; the earlier one starts nothing.
TEST_F(DownloadSession, ChosenAgainWhileItsQuestionIsUpTheEarlierQuestionCloses) {
    using Answer = platform::sim::ScriptedUser::AlertAnswer;
    files().setFile("/dl/a", {8, 4000});
    Answer chooseAgain;  // presses nothing: the item is chosen again
    // This prepare runs while the first question is up and chooses the item again, which brings
    // the second question up inside the first one's answer.
    chooseAgain.prepare = [this](platform::ui::Alert&) { app().downloadControl().selectFileForMonitoring(nullptr); };
    user().answerNextAlert(chooseAgain);
    Answer proceed = Answer::pressing(0);
    // This answer goes to the second question. Its checks run at the moment that question is up.
    proceed.prepare = [this](platform::ui::Alert& later) {
        const auto shown = user().alertsShown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown.back().get(), &later);
        EXPECT_FALSE(shown.front()->window()->isVisible()) << "the earlier question is off the screen";
        EXPECT_FALSE(shown.front()->isUp());
        EXPECT_TRUE(later.window()->isVisible());
    };
    user().answerNextAlert(proceed);
    user().answerNextPanel({true, {"/dl/a"}});
    // The order here is: first question, nested choice, second question answered by proceed, then
    // the file chooser answered with "/dl/a".
    app().downloadControl().selectFileForMonitoring(nullptr);

    EXPECT_EQ(alertsTitled("file_dwnld_title"), 2u);
    EXPECT_EQ(user().shown().size(), 3u) << "the two questions and one file chooser";
    EXPECT_TRUE(active());
    EXPECT_TRUE(session().isDownload());
    // No modal session is left open once both questions are gone.
    EXPECT_FALSE(sim().application->currentModalSession());
}

}  // namespace
