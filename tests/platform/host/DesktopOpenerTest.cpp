// Links and folders the interface opens reach the desktop's opener: a
// stand-in "xdg-open" first on PATH writes down each target it is given.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "features/notifications/Notifications.h"
#include "interface/help/HelpActions.h"
#include "platform/foundation/Process.h"
#include "platform/host/opener/DesktopOpener.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "platform/ui/Workspace.h"
#include "tests/app/AppFixture.h"
#include "tests/platform/host/HostFixtures.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Object.h"

namespace {

using Answer = platform::sim::ScriptedUser::AlertAnswer;

class DesktopOpener : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Keeps PATH as it was so that TearDown can put it back after withOpener has replaced it.
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        opened_ = bin_.path() / "opened";
        // The opener launches its commands through processes_, so it finds "xdg-open" on whatever
        // PATH holds at the moment of the click.
        sim().workspace->setOpener(platform::host::desktopOpener(processes_));
    }
    void TearDown() override {
        ::setenv("PATH", savedPath_.c_str(), 1);
        AppFixture::TearDown();
    }
    // The stand-in opener first on PATH, or no opener at all.
    void withOpener(bool present) {
        if (present) {
            // Each run appends "argument count|first argument". A target that arrives whole reads
            // "1|target"; a URL or path split by the shell would show a larger count.
            bin_.write("xdg-open", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + opened_.string() + "'\n");
            // Without the execute bit, the PATH lookup would pass over the script.
            std::filesystem::permissions(bin_.path() / "xdg-open", std::filesystem::perms::owner_all);
        }
        ::setenv("PATH", (bin_.path().string() + (present ? ":/usr/bin:/bin" : "")).c_str(), 1);
    }
    // The lines the opener wrote, once there are that many (bounded wait):
    // it runs detached from the program.
    std::vector<std::string> openedLines(size_t count) const {
        // Rereads the whole file every 20 ms for up to 5 s and returns whatever is there at the
        // end. With count 0 it returns after a single read.
        std::vector<std::string> lines;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            lines.clear();
            std::ifstream in(opened_);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return lines;
    }
    // The button calls displayHelpMessage with itself as sender, so its tag picks the help topic.
    // It sits in the preferences window like the real help buttons.
    std::shared_ptr<platform::ui::Button> helpButton(int64_t tag) {
        auto button = platform::ui::Button::push("?");
        button->setTag(tag);
        button->setAction([this](platform::Object* sender) { displayHelpMessage(app().platform(), sender); },
                          "displayHelpMessage:");
        app().prefs().prefsWindow->contentView()->addSubview(button);
        return button;
    }

    platform::HostProcessRunner processes_;
    TemporaryFolder bin_;
    std::filesystem::path opened_;
    std::string savedPath_;
};

TEST_F(DesktopOpener, EachLinkAndFolderTheInterfaceOpensReachesTheOpenerAsOneArgument) {
    withOpener(true);
    ASSERT_TRUE(user().click(*app().about().tipButton));  // the About window's tip
    // An answer is queued before the action that raises its alert. This one answers the help
    // topic's alert raised on the next click.
    user().answerNextAlert(Answer::pressing(1));
    const auto help = helpButton(26);
    ASSERT_TRUE(user().click(*help));  // the companion topic's second button
    user().answerNextAlert(Answer::pressing(1));
    app().windows().warnAboutClosedDisplaySleep();  // the closed-display warning's companion button
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "5Notifications"));
    ASSERT_TRUE(user().clickSegment(*app().notifications().controls.soundAddRemove, 1));  // the user sounds' folder

    // There are four targets: the tip, the help topic's link, the closed-display warning's link
    // and the sounds folder.
    auto opened = openedLines(4);
    std::sort(opened.begin(), opened.end());  // each opener runs on its own
    std::vector<std::string> expected{"1|https://korvane.app/tip", "1|https://korvane.app/help/companion",
                                      "1|https://korvane.app/companion", "1|" + sim().applicationSupportFolder.string()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opened, expected);
    // A launch that succeeds logs no failure.
    EXPECT_EQ(logCount("The page could not be opened in a browser"), 0u);
}

TEST_F(DesktopOpener, WithoutAnOpenerALinkOrTheFolderSaysSoOnceEach) {
    withOpener(false);
    ASSERT_TRUE(user().click(*app().about().tipButton));
    ASSERT_TRUE(user().clickSegment(*app().notifications().controls.soundAddRemove, 1));
    // Each action that finds no opener logs its own message exactly once.
    EXPECT_EQ(logCount("The page could not be opened in a browser"), 1u);
    EXPECT_EQ(logCount("The sounds folder could not be opened"), 1u);
    // The file was never created, so a single read finds no lines.
    EXPECT_TRUE(openedLines(0).empty());
}

}  // namespace
