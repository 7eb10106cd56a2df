/*
 * Tests a host process runner that starts programs from an argument vector without a shell. It
 * collects their standard output and error merged into one string, together with an exit status. A
 * program that cannot be started is reported as not started, with status -1 and no output. A byte
 * limit given to the runner caps the kept output. launchDetached starts a program without waiting
 * for it, leaves no child behind, and chooses where the program's error output goes.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/foundation/Process.h"

using platform::HostProcessRunner;
using platform::ProcessResult;

TEST(ProcessTest, MergesOutputAndReportsTheExitStatus) {
    HostProcessRunner runner;
    // The interleaved order out, err, again shows both streams arrive through the same channel.
    ProcessResult result = runner.run({"sh", "-c", "echo out; echo err >&2; echo again; exit 3"});
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.output, "out\nerr\nagain\n");
    EXPECT_FALSE(result.succeeded());
}

TEST(ProcessTest, ArgumentsArePassedLiterallyWithoutAShell) {
    HostProcessRunner runner;
    // Each element reaches printf as one argument: spaces, $(...), ; and * are not expanded, and
    // the empty argument prints as [].
    ProcessResult result = runner.run({"printf", "[%s]", "a b", "$(id)", "; rm -rf x", "*", ""});
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.output, "[a b][$(id)][; rm -rf x][*][]");
}

TEST(ProcessTest, ProgramsThatCannotStart) {
    HostProcessRunner runner;
    for (const std::vector<std::string>& argv : std::vector<std::vector<std::string>>{
             {"korvane-no-such-program"}, {"/nonexistent/program"}, {}, {""}, {std::string("sh\0x", 4)}}) {
        ProcessResult result = runner.run(argv);
        EXPECT_FALSE(result.started);
        EXPECT_EQ(result.exitStatus, -1);
        EXPECT_TRUE(result.output.empty());
    }
}

TEST(ProcessTest, ReadsOutputLargerThanThePipeBufferAndBoundsIt) {
    HostProcessRunner runner;
    // One million bytes is well above a pipe's buffer, so the runner must read while the child
    // writes or both would stall.
    ProcessResult whole = runner.run({"head", "-c", "1000000", "/dev/zero"});
    EXPECT_TRUE(whole.succeeded());
    EXPECT_EQ(whole.output.size(), 1000000u);

    // The constructor argument caps the kept output at 1000 bytes.
    HostProcessRunner bounded(1000);
    ProcessResult cut = bounded.run({"head", "-c", "1000000", "/dev/zero"});
    EXPECT_TRUE(cut.succeeded());  // the rest was drained, so the child finished normally
    EXPECT_EQ(cut.output.size(), 1000u);
}

TEST(ProcessTest, DeathBySignalIsReportedAsAboveOneHundredTwentyEight) {
    HostProcessRunner runner;
    // A child killed by a signal is reported as 128 plus the signal number, as shells do.
    EXPECT_EQ(runner.run({"sh", "-c", "kill -TERM $$"}).exitStatus, 128 + SIGTERM);
}

TEST(ProcessTest, LaunchDetachedStartsWithoutWaitingAndLeavesNoChild) {
    auto marker = std::filesystem::temp_directory_path() / ("korv-detached-" + std::to_string(::getpid()));
    std::filesystem::remove(marker);
    HostProcessRunner runner;
    // With sh -c the word after the script becomes $0 and the marker path becomes $1.
    ASSERT_TRUE(runner.launchDetached({"sh", "-c", "sleep 0.2; echo done > \"$1\"", "sh", marker.string()}));
    // Polls up to 100 times at 50 ms, about five seconds, for the script's sleep to end and the
    // marker to appear.
    for (int i = 0; i < 100 && !std::filesystem::exists(marker); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(std::filesystem::exists(marker));
    std::filesystem::remove(marker);
    // Neither the helper process nor the program remain as children of ours.
    int status = 0;
    // waitpid on any child with WNOHANG fails with ECHILD only when this process has no children
    // at all, exited or running.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// A detached program writes nowhere, unless it is to write where we do (the
// program started anew in our place, whose log follows ours).
TEST(ProcessTest, LaunchDetachedWritesWhereWeDoOnlyWhenAskedTo) {
    const auto ours = std::filesystem::temp_directory_path() / ("korv-ours-" + std::to_string(::getpid()));
    for (const auto output : {platform::DetachedOutput::Discarded, platform::DetachedOutput::Ours}) {
        const bool kept = output == platform::DetachedOutput::Ours;
        SCOPED_TRACE(kept ? "ours" : "discarded");
        const auto marker = ours.string() + ".done";
        std::filesystem::remove(marker);
        // Standard error is pointed at a temporary file only while the program starts, then
        // restored before any assertion can print.
        const int saved = ::dup(STDERR_FILENO);
        // O_TRUNC empties the file on each pass; O_CLOEXEC keeps this extra descriptor from
        // reaching the child, so only descriptor 2 carries the file.
        const int file = ::open(ours.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
        HostProcessRunner runner;
        const bool started = runner.launchDetached(
            {"sh", "-c", "echo said >&2; echo > \"$1\"", "sh", marker}, output);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        ASSERT_TRUE(started);
        // The script writes the marker after its message, so once the marker exists a kept message
        // is already in the file.
        for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(std::filesystem::exists(marker));
        std::ifstream written(ours);
        const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        // Ours leaves the program our standard error and the file holds its message; Discarded
        // leaves the file empty.
        EXPECT_EQ(text, kept ? "said\n" : "");
        std::filesystem::remove(marker);
    }
    std::filesystem::remove(ours);
}

TEST(ProcessTest, LaunchDetachedReportsAProgramThatCannotStart) {
    HostProcessRunner runner;
    EXPECT_FALSE(runner.launchDetached({"korvane-no-such-program"}));
    EXPECT_FALSE(runner.launchDetached({"/etc/hostname"}));  // exists, not executable
    EXPECT_FALSE(runner.launchDetached({}));
}
