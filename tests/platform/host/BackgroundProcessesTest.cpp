// The processes without windows from a /proc tree: their names, and what the
// workspace hears of them while something reads them and while nothing does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "features/running_apps/RunningApps.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/apps/BackgroundProcesses.h"
#include "platform/host/apps/ProcessTable.h"
#include "platform/ui/Popover.h"
#include "platform/ui/RunningApplication.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Workspace.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SessionFixture.h"
#include "tests/platform/host/HostFixtures.h"
#include "interface/status/StatusMenu.h"

namespace {

using platform::host::ProcessEntry;

std::filesystem::path procFixture() { return std::filesystem::path(KORV_SOURCE_DIR) / "tests" / "fixtures" / "proc"; }

void copyProcFixture(const TemporaryFolder& proc) {
    std::filesystem::copy(procFixture(), proc.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
}
void startProcess(const TemporaryFolder& proc, int pid, const std::string& name) {
    proc.write(std::to_string(pid) + "/cmdline", name + '\0');
    proc.write(std::to_string(pid) + "/comm", name + "\n");
}
void endProcess(const TemporaryFolder& proc, int pid) { std::filesystem::remove_all(proc.path() / std::to_string(pid)); }

TEST(BackgroundProcessesTest, NamesComeFromTheExecutableElseTheCommandNameAndKernelThreadsAreLeftOut) {
    EXPECT_EQ(platform::host::readProcesses(procFixture()),
              (std::vector<ProcessEntry>{
                  {1, "systemd", "/usr/lib/systemd/systemd"},
                  {120, "indexer-daemon", ""},
                  {340, "sync-agent", "/opt/tools/sync-agent"},
                  {512, "a-very-long-program-name", "/usr/bin/a-very-long-program-name"},
                  {640, "render-helper", ""},  // run from an anonymous memory file
              }));
    EXPECT_TRUE(platform::host::readProcesses("/nonexistent/proc").empty());
    EXPECT_FALSE(platform::host::readProcesses("/proc").empty()) << "this very test runs";
}

class BackgroundProcessesFollow : public ::testing::Test {
protected:
    BackgroundProcessesFollow() {
        copyProcFixture(proc);
        for (const auto name : {platform::ui::Workspace::didLaunchApplicationNotification,
                                platform::ui::Workspace::didTerminateApplicationNotification}) {
            center.addObserver(std::string(name), nullptr, [this, name](const platform::Notification& n) {
                const auto* application = dynamic_cast<const platform::ui::RunningApplication*>(n.object);
                heard.push_back((name == platform::ui::Workspace::didLaunchApplicationNotification ? "+" : "-") +
                                (application ? application->localizedName().value_or("") : ""));
            });
        }
    }
    void startProcess(int pid, const std::string& name) const { ::startProcess(proc, pid, name); }
    void endProcess(int pid) const { ::endProcess(proc, pid); }

    TemporaryFolder proc;
    platform::VirtualClock clock;
    platform::Log log{platform::Log::Sink::Capture};
    platform::RunLoop loop{clock, log};
    platform::NotificationCenter center;
    platform::ui::Workspace workspace{center, log};
    std::vector<std::string> heard;
};

TEST_F(BackgroundProcessesFollow, ReadOnlyWhileWantedWithLaunchesAndQuitsFromTheDifferences) {
    platform::host::BackgroundProcesses processes(workspace, loop, proc.path(), 3.0);
    ASSERT_EQ(workspace.runningApplications().size(), 5u);
    EXPECT_EQ(workspace.runningApplication(340)->activationPolicy(), platform::ui::ActivationPolicy::Prohibited);
    EXPECT_TRUE(heard.empty()) << "what ran at start is not announced";

    startProcess(600, "backupd");
    endProcess(120);
    loop.advanceBy(30);
    EXPECT_TRUE(heard.empty()) << "nobody reads them: /proc is not read";

    workspace.setBackgroundProcessesWanted(true);
    loop.runUntilIdle();
    EXPECT_EQ(heard, (std::vector<std::string>{"+backupd", "-indexer-daemon"})) << "read at once when wanted";

    // The same number for another program, and a quit, seen at the next poll.
    endProcess(600);
    startProcess(600, "converter");
    endProcess(1);
    loop.advanceBy(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"+backupd", "-indexer-daemon", "-backupd", "+converter", "-systemd"}));

    workspace.setBackgroundProcessesWanted(false);
    endProcess(600);
    loop.advanceBy(30);
    EXPECT_EQ(heard.size(), 5u) << "polling stopped";
    EXPECT_TRUE(workspace.runningApplication(600));
}

TEST_F(BackgroundProcessesFollow, ProcessesOfAnotherSourceAreLeftToItAndObserversMayChangeTheDemand) {
    platform::ui::RunningApplication::Info windowed;
    windowed.processIdentifier = 512;
    windowed.localizedName = "Long Program";
    workspace.applicationLaunched(windowed, false);
    platform::host::BackgroundProcesses processes(workspace, loop, proc.path(), 3.0);
    EXPECT_EQ(workspace.runningApplication(512)->localizedName(), "Long Program");
    EXPECT_EQ(workspace.runningApplication(512)->activationPolicy(), platform::ui::ActivationPolicy::Regular);

    // Like the application's handler: every change of the list decides the demand anew.
    int changes = 0;
    workspace.observeRunningApplications([&](const platform::ui::RunningApplicationsChange&) {
        ++changes;
        workspace.setBackgroundProcessesWanted(changes < 2);
    });
    workspace.setBackgroundProcessesWanted(true);
    startProcess(601, "first");
    startProcess(602, "second");
    loop.runUntilIdle();
    EXPECT_EQ(heard, (std::vector<std::string>{"+first", "+second"})) << "one reading is told whole";
    startProcess(603, "third");
    loop.advanceBy(30);
    EXPECT_EQ(heard.size(), 2u) << "the observer stopped the polling";

    // Its windows closed, the process is told of again as one without windows.
    workspace.applicationTerminated(512);
    workspace.setBackgroundProcessesWanted(true);
    loop.runUntilIdle();
    ASSERT_TRUE(workspace.runningApplication(512));
    EXPECT_EQ(workspace.runningApplication(512)->localizedName(), "a-very-long-program-name");
}

TEST_F(BackgroundProcessesFollow, AnExplicitRefreshReadsAfreshWhileNobodyPolls) {
    platform::host::BackgroundProcesses processes(workspace, loop, proc.path(), 3.0);
    // An observer that asks for a reading of its own, as a refresh it starts would.
    int readsAsked = 0;
    workspace.observeRunningApplications([&](const platform::ui::RunningApplicationsChange&) {
        ++readsAsked;
        workspace.refreshBackgroundProcesses();
    });
    startProcess(600, "backupd");
    workspace.refreshBackgroundProcesses();
    EXPECT_EQ(heard, (std::vector<std::string>{"+backupd"}));
    endProcess(600);
    loop.advanceBy(30);
    EXPECT_TRUE(workspace.runningApplication(600)) << "not polled";
    workspace.refreshBackgroundProcesses();
    EXPECT_EQ(heard, (std::vector<std::string>{"+backupd", "-backupd"}));
    EXPECT_EQ(readsAsked, 2) << "a reading asked for inside another is not made";
}

// The person's path: the screen-saver exceptions' add menu lists what runs
// at the moment it opens, with nothing tracking the processes meanwhile.
class ProcessesInTheExceptionMenu : public AppFixture {
protected:
    std::vector<std::string> menuTitles() {
        std::vector<std::string> titles;
        if (!user().clickSegment(*app().screenSaverExceptions().ssExcAddRemove, 0) || !app().screenSaverExceptions().ssExcRunAppMenu) return titles;
        for (const auto& item : app().screenSaverExceptions().ssExcRunAppMenu->items()) titles.push_back(item->title());
        user().closeMenu();
        return titles;
    }
    bool listed(const std::string& name) {
        const auto titles = menuTitles();
        return std::find(titles.begin(), titles.end(), name) != titles.end();
    }
    TemporaryFolder proc;
};

TEST_F(ProcessesInTheExceptionMenu, AProcessThatCameIsListedAndOneThatWentIsNot) {
    copyProcFixture(proc);
    platform::host::BackgroundProcesses processes(*sim().workspace, *sim().runLoop, proc.path());
    ASSERT_FALSE(sim().workspace->backgroundProcessesWanted()) << "nothing polls the processes";
    EXPECT_TRUE(listed("sync-agent"));
    startProcess(proc, 600, "render-farm");
    EXPECT_TRUE(listed("render-farm"));
    endProcess(proc, 600);
    EXPECT_FALSE(listed("render-farm"));
}

// The person's path to a session for a program without a window: the picker
// from the status menu, a double click on the process's row. The picker
// closes as the session starts; the processes must still be followed, or the
// session outlives its program.
class WindowlessProgramSession : public ProcessesInTheExceptionMenu {};

TEST_F(WindowlessProgramSession, EndsSoonAfterTheProgramQuits) {
    copyProcFixture(proc);
    platform::host::BackgroundProcesses processes(*sim().workspace, *sim().runLoop, proc.path());
    startProcess(proc, 600, "render-farm");
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, -3));
    ASSERT_TRUE(app().runningApps().runningAppsPopover->isShown());
    advance(1);
    const auto& rows = app().runningApps().runningAppsArrayController->arrangedObjects();
    const auto row = std::find_if(rows.begin(), rows.end(), [](const auto& entry) { return entry.name == "render-farm"; });
    ASSERT_NE(row, rows.end()) << "the process is offered";
    ASSERT_TRUE(user().doubleClickRow(*app().runningApps().runningAppTable, row - rows.begin()));
    ASSERT_TRUE(app().korvSession->isActive() && app().korvSession->isAppBased());
    EXPECT_FALSE(app().runningApps().runningAppsPopover->isShown());

    advance(30);
    EXPECT_TRUE(app().korvSession->isActive()) << "the program still runs";
    endProcess(proc, 600);
    advance(5);
    EXPECT_FALSE(app().korvSession->isActive()) << "the program quit five seconds ago";
}

// An App trigger whose program was running before Korvane started: the
// program is known from the first, quiet reading. The panel may hold the
// status menu open (a panel asks for it as it takes the item, and some never
// say it closed): the processes are followed all the same, so the trigger's
// session ends soon after the program quits, not once the menu goes.
class ProgramRunningAtLaunch : public SessionFixture {
protected:
    bool launchesInSetUp() const override { return false; }
    TemporaryFolder proc;
};

TEST_F(ProgramRunningAtLaunch, ItsTriggersSessionEndsSoonAfterItQuitsWhileTheMenuIsTracked) {
    copyProcFixture(proc);
    startProcess(proc, 600, "render-farm");
    platform::host::BackgroundProcesses processes(*sim().workspace, *sim().runLoop, proc.path());
    launchWithTriggers({platform::Value::dictionary({{"Name", "Render"}, {"Enabled", true}, {"App", "render-farm"}})});
    advance(2);
    ASSERT_TRUE(active() && session().isTrigger()) << "the program ran before the launch";

    ASSERT_TRUE(user().openMenu(app().status().statusMenu));
    endProcess(proc, 600);
    advance(5);
    EXPECT_FALSE(active()) << "the program quit five seconds ago";
    EXPECT_TRUE(app().status().statusMenu->isOpen()) << "the menu is still tracked";
}

}  // namespace
