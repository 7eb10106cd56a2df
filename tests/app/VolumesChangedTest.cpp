// The trigger editor's volume pop-up follows the mounted volumes.

#include "AppFixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "features/drive_keepalive/RizorAvude.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/ui/Workspace.h"
#include "app/ControllerParts.h"
#include "app/SystemNotices.h"

namespace {

using Titles = std::vector<std::string>;

// Each test creates volumes as plain folders under the simulated volumes folder, before or after
// launch, and reads back the titles that the trigger pane's volume selector offers.
class VolumesChanged : public AppFixtureBeforeLaunch {
protected:
    // Creates the folder before posting the mount notice, so anything the app reads when the
    // notice arrives already finds the folder on disk.
    void mount(const std::string& name) const {
        std::filesystem::create_directories(sim().volumesFolder / name);
        sim().workspace->postDidMount((sim().volumesFolder / name).string());
    }
    // Removes the folder before posting the unmount notice, the same order that mount uses.
    void unmount(const std::string& name) const {
        std::filesystem::remove(sim().volumesFolder / name);
        sim().workspace->postDidUnmount((sim().volumesFolder / name).string());
    }
    Titles shown() const { return app().triggers().triggerVol_VolSelector->itemTitles(); }
};

TEST_F(VolumesChanged, ListsTheVolumesAtLaunchAndAfterEachMountWithoutPrebootOnes) {
    // The names mix case and partial matches of "Preboot", so the expected list shows that only
    // the exact name is dropped.
    for (const char* name : {"System Disk", "Preboot", "System Disk - Preboot", "PrebootData", "preboot copy",
                             "PREBOOT", "Backup"}) {
        std::filesystem::create_directories(sim().volumesFolder / name);
    }
    launch();
    // Only the exact, case-sensitive "Preboot" is left out; sorted by name.
    EXPECT_EQ(shown(), (Titles{"Backup", "PREBOOT", "System Disk", "preboot copy"}));

    mount("Camera");
    EXPECT_EQ(shown(), (Titles{"Backup", "Camera", "PREBOOT", "System Disk", "preboot copy"}));
    unmount("Backup");
    EXPECT_EQ(shown(), (Titles{"Camera", "PREBOOT", "System Disk", "preboot copy"}));
}

// Two unusable volumes folders are tried: a path that does not exist, and a plain file under home.
// For each, the selector must empty, and switching back must bring "Backup" back, so an unreadable
// folder leaves no stale list behind.
TEST_F(VolumesChanged, AnUnreadableFolderEmptiesThePopUp) {
    launch();
    mount("Backup");
    ASSERT_EQ(shown(), Titles{"Backup"});
    for (const auto& unreadable : {sim().volumesFolder / "Backup" / "missing", sim().home() / "file"}) {
        // Only the second path is made to exist, as a file, so that case meets a non-folder rather
        // than a missing path.
        if (unreadable.filename() == "file") std::ofstream(unreadable) << "not a folder";
        sim().volumesFolder = unreadable;
        app().notices().volumesChanged();
        EXPECT_TRUE(shown().empty()) << unreadable;
        sim().volumesFolder = sim().home() / "Volumes";
        app().notices().volumesChanged();
        EXPECT_EQ(shown(), Titles{"Backup"});
    }
}

// The mount count of "updateRizorAvudeList" runs must rise by one only while showInMenu is set;
// with it cleared, a mount adds no run.
TEST_F(VolumesChanged, TheDriveMenuFollowsOnlyWhenItIsShown) {
    launch();
    watchRuns();
    for (const bool showInMenu : {false, true}) {
        app().rizorAvude().showInMenu.set(showInMenu);
        const auto before = runs("updateRizorAvudeList");
        mount(showInMenu ? "On" : "Off");
        EXPECT_EQ(runs("updateRizorAvudeList"), before + (showInMenu ? 1 : 0)) << showInMenu;
    }
}

}  // namespace
