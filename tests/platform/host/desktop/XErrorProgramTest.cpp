// Another client destroys the welcome window the moment it shows: GTK, still
// drawing into it, meets a window that is gone (X protocol errors). Korvane
// says each error in its log with the request that met it, runs on, shows the
// window again, and quits through its own shut-down.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>

#include "tests/platform/host/desktop/ProgramOnDesktop.h"

namespace {

constexpr const char* kWelcome = "Welcome to Korvane";

TEST(XErrorProgramTest, AWindowDestroyedFromOutsideAtOnceDoesNotEndTheProgram) {
    // No preferences: the welcome window shows at the start.
    ProgramOnDesktop desktop({"logind"}, nullptr);
    ASSERT_TRUE(desktop.ready());
    const auto korvane = desktop.start();
    ASSERT_TRUE(destroyTopLevelOnceShown(desktop.display.name(), kWelcome, std::chrono::seconds(60))) << korvane->log();
    ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();
    ASSERT_TRUE(korvane->waitForLog("An X protocol error came and Korvane carries on")) << korvane->log();
    // Made anew while the model still shows it.
    EXPECT_TRUE(desktop.showsWithin(kWelcome, std::chrono::seconds(30))) << korvane->log();
    const int status = korvane->stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << korvane->log();
    EXPECT_EQ(korvane->count("Korvane has quit"), 1) << korvane->log();
    // Each error's line names the error and the request, by name and number.
    const std::regex said(R"(X protocol error came and Korvane carries on: \w*Bad\w+ .*\(error \d+\) for \w+ )"
                          R"(\(request \d+\.\d+\) on resource 0x[0-9a-f]+)");
    std::istringstream lines(korvane->log());
    int errors = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("X protocol error came") == std::string::npos) continue;
        ++errors;
        EXPECT_TRUE(std::regex_search(line, said)) << line;
    }
    EXPECT_GT(errors, 0);
}

}  // namespace
