// The Linux forms of the download measure and the drive folders: stat() and
// extended attributes, bookmarks that find their folder again, and the marker
// write that no planted symbolic link can redirect.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "core/SessionStartCode.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"
#include "platform/host/files/HostDownloadFiles.h"
#include "platform/host/files/HostDriveFolders.h"
#include "tests/app/SessionFixture.h"
#include "tests/platform/host/HostFixtures.h"
#include "app/ControllerParts.h"
#include "app/RizorAvudeControl.h"
#include "platform/foundation/Value.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes. A file that cannot be opened leaves the stream failed and gives
// an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(HostDownloadFiles, MeasuresWithStatAndReadsBoundedUserAttributes) {
    TemporaryFolder folder;
    folder.write("file", std::string(5000, 'x'));
    const std::string path = (folder.path() / "file").string();
    platform::host::HostDownloadFiles files;
    // measure gives either a FileMeasure or an int holding the errno, as the ENOENT case on the
    // missing path shows.
    const auto measure = files.measure(path);
    ASSERT_TRUE(std::holds_alternative<platform::system::FileMeasure>(measure));
    EXPECT_EQ(std::get<platform::system::FileMeasure>(measure).bytes, 5000u);
    EXPECT_EQ(std::get<int>(files.measure(path + ".gone")), ENOENT);

    EXPECT_FALSE(files.attribute(path, "user.korv.progress", 64));
    // Sets a 4-byte value with no flags. Where the file system refuses user attributes, the rest
    // of the test is skipped rather than failed.
    if (::setxattr(path.c_str(), "user.korv.progress", "0.42", 4, 0) != 0) {
        GTEST_SKIP() << "this file system keeps no user attributes";
    }
    EXPECT_EQ(files.attribute(path, "user.korv.progress", 64), "0.42");
    // The value is 4 bytes, so with a bound of 3 the read gives nothing at all rather than a cut
    // value.
    EXPECT_FALSE(files.attribute(path, "user.korv.progress", 3)) << "longer than the bound";
}

// Each test gets a fresh temporary root holding a drive folder to grant and an outside folder with
// one file that no write may touch.
class HostDriveFolders : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root() / "drive");
        fs::create_directories(root() / "outside");
        std::ofstream(root() / "outside" / "precious") << "keep me";
    }
    fs::path root() const { return temporary.path(); }
    // The drive path ends in a slash, the form resolve gives back.
    std::string drive() const { return (root() / "drive").string() + "/"; }
    // Bookmarks the drive folder made in SetUp. The optional bookmark is dereferenced directly.
    platform::Value::Data bookmark() const { return *folders.makeBookmark(drive()).bookmark; }
    // Replaces .marker in the bookmark's folder with the text "bytes". expected is the path stored
    // alongside the bookmark, which must match the folder the bookmark names.
    bool write(const platform::Value::Data& mark, const std::string& expected) {
        return folders.replaceMarker(mark, expected, ".marker", "bytes");
    }
    // Nothing outside the granted folder changed.
    void expectOutsideUntouched() const {
        // Checks the content and also that the folder still holds exactly one entry, so nothing
        // was written beside precious.
        EXPECT_EQ(readFile(root() / "outside" / "precious"), "keep me");
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root() / "outside")) ++entries;
        EXPECT_EQ(entries, 1u);
    }

    TemporaryFolder temporary;
    // Built on a volumes folder that does not exist.
    platform::host::HostDriveFolders folders{"/nonexistent-volumes"};
};

TEST_F(HostDriveFolders, ABookmarkResolvesToItsFolderAndTheMarkerIsReplaced) {
    const auto mark = bookmark();
    EXPECT_EQ(folders.resolve(mark), drive());
    EXPECT_TRUE(write(mark, drive()));
    EXPECT_EQ(readFile(root() / "drive" / ".marker"), "bytes");
    // An existing marker is overwritten. Afterwards the folder holds one entry, so the replacement
    // leaves no temporary file.
    std::ofstream(root() / "drive" / ".marker") << "older";
    EXPECT_TRUE(write(mark, drive()));
    EXPECT_EQ(readFile(root() / "drive" / ".marker"), "bytes");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root() / "drive")) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
    // A one-byte blob is no bookmark, so resolve gives nothing.
    EXPECT_FALSE(folders.resolve(platform::Value::Data{'x'}));
}

TEST_F(HostDriveFolders, APlantedMarkerLinkIsReplacedNotFollowed) {
    const auto mark = bookmark();
    // A symbolic link to precious stands where the marker goes. The write must replace the link
    // itself and leave precious untouched.
    fs::create_symlink(root() / "outside" / "precious", root() / "drive" / ".marker");
    EXPECT_TRUE(write(mark, drive()));
    EXPECT_FALSE(fs::is_symlink(root() / "drive" / ".marker"));
    EXPECT_EQ(readFile(root() / "drive" / ".marker"), "bytes");
    expectOutsideUntouched();
}

TEST_F(HostDriveFolders, AFolderSwappedForALinkIsNotWritten) {
    const auto mark = bookmark();
    // The drive folder is moved and a link to outside is put at its old path. The bookmark then no
    // longer resolves, and no marker lands in the moved folder or in outside.
    fs::rename(root() / "drive", root() / "moved");
    fs::create_directory_symlink(root() / "outside", root() / "drive");
    EXPECT_FALSE(folders.resolve(mark));
    EXPECT_FALSE(write(mark, drive()));
    expectOutsideUntouched();
    EXPECT_FALSE(fs::exists(root() / "moved" / ".marker"));
}

TEST_F(HostDriveFolders, AStoredPathThatIsNotTheBookmarksFolderIsNotWritten) {
    const auto mark = bookmark();
    // The bookmark names drive but the stored path names outside, so the write is refused and
    // neither folder gets a marker.
    EXPECT_FALSE(write(mark, (root() / "outside").string() + "/"));
    EXPECT_FALSE(fs::exists(root() / "drive" / ".marker"));
    expectOutsideUntouched();

    // A bookmark made through a link names the real folder.
    fs::create_directory_symlink(root() / "drive", root() / "link");
    // Made through a link, the bookmark resolves to the real drive path. Writing with the link's
    // path as the stored path is then refused like any other mismatch.
    const auto viaLink = folders.makeBookmark((root() / "link").string()).bookmark;
    ASSERT_TRUE(viaLink);
    EXPECT_EQ(folders.resolve(*viaLink), drive());
    EXPECT_FALSE(write(*viaLink, (root() / "link").string() + "/"));
    expectOutsideUntouched();
}

TEST_F(HostDriveFolders, MountTableNamesTheVolumeAndWhetherItIsLocal) {
    // Lines in /proc/self/mountinfo form: the mount point is the fifth field, \040 escapes a
    // space, and the file system type follows the lone dash.
    temporary.write("mountinfo",
                    "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                    "40 22 8:17 / /media/u/My\\040Disk rw - vfat /dev/sdb1 rw\n"
                    "41 22 0:50 / /mnt/share rw - nfs4 server:/x rw\n");
    // The second argument makes this file the mount table in place of the system's.
    platform::host::HostDriveFolders table("/nonexistent-volumes", root() / "mountinfo");
    // The deepest mount point holding the path names it: "My Disk" wins over / for a folder inside
    // it, unescaped. A folder on the root file system is named "/".
    EXPECT_EQ(table.volumeName("/media/u/My Disk/photos/"), "My Disk");
    EXPECT_EQ(table.isOnLocalVolume("/media/u/My Disk/"), true);
    // The nfs4 share counts as not local, and the vfat disk counts as local.
    EXPECT_EQ(table.isOnLocalVolume("/mnt/share/a/"), false);
    EXPECT_EQ(table.volumeName("/home/u/"), "/");
}

// A drive record is matched by its volume's name, so every name a chosen
// folder can be given must be among the mounted volumes while it is mounted:
// the system's own file systems, subvolumes and bind mounts included.
TEST_F(HostDriveFolders, EveryVolumeAFolderIsNamedAfterIsAMountedVolume) {
    // Mixes block-device file systems with tmpfs, proc, a squashfs image, an nfs4 share, a bind
    // mount whose root is /sub, and a btrfs subvolume whose root is /@home.
    temporary.write("mountinfo",
                    "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
                    "23 22 259:3 / /usr rw - ext4 /dev/nvme0n1p3 rw\n"
                    "24 22 259:4 / /var rw - ext4 /dev/nvme0n1p4 rw\n"
                    "25 22 259:5 / /boot rw - ext4 /dev/nvme0n1p5 rw\n"
                    "26 25 259:1 / /boot/efi rw - vfat /dev/nvme0n1p1 rw\n"
                    "27 22 0:25 / /run rw - tmpfs tmpfs rw\n"
                    "28 22 0:5 / /proc rw - proc proc rw\n"
                    "30 22 8:33 / /mnt/backup rw - ext4 /dev/sdc1 rw\n"
                    "31 22 259:6 / /data rw shared:9 - xfs /dev/nvme0n1p6 rw\n"
                    "32 22 0:48 / /srv/photos rw - btrfs /dev/sdd1 rw\n"
                    "33 22 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
                    "34 22 8:33 /sub /srv/bound rw - ext4 /dev/sdc1 rw\n"
                    "35 22 0:50 / /mnt/share rw - nfs4 server:/x rw\n"
                    "36 22 8:17 / /media/u/My\\040Stick rw - vfat /dev/sdb1 rw\n"
                    "37 22 0:49 /@home /home rw - btrfs /dev/sde2 rw\n");
    // A folder inside the volumes folder counts as a mounted volume under its own name, as Shared
    // Folder in the expected list shows.
    fs::create_directories(root() / "volumes" / "Shared Folder");
    platform::host::HostDriveFolders table(root() / "volumes", root() / "mountinfo");
    const std::vector<std::string> mounted = table.mountedVolumeNames();
    // The names come in byte order, and the tmpfs, proc, squashfs and nfs4 entries are left out.
    EXPECT_EQ(mounted, (std::vector<std::string>{"/", "My Stick", "Shared Folder", "backup", "boot", "bound", "data",
                                                 "efi", "home", "photos", "usr", "var"}))
        << "file systems on block devices anywhere, and what the desktop mounted for the user";
    const struct {
        const char* folder;
        const char* volume;
    } folders[] = {
        {"/opt/work/", "/"},              // the system disk, where the home folder stands in for its root
        {"/home/u/", "home"},             // a subvolume
        {"/var/tmp/", "var"},             // a system file system of its own
        {"/mnt/backup/work/", "backup"},  // a drive mounted by the system
        {"/srv/bound/x/", "bound"},       // a bind mount
        {"/media/u/My Stick/", "My Stick"},
    };
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.folder);
        const auto name = table.volumeName(folder.folder);
        EXPECT_EQ(name, folder.volume);
        // A folder with no name compares as the empty string, which is never in the list, so it
        // fails here as well as above.
        EXPECT_NE(std::find(mounted.begin(), mounted.end(), name.value_or("")), mounted.end())
            << "a record named " << name.value_or("(none)") << " would never be written";
    }
    // The squashfs at /snap/core/1 would take the name core, and it must not appear.
    EXPECT_EQ(std::count(mounted.begin(), mounted.end(), "core"), 0) << "package images are no drives";
}

// The home folder is the given one while it lives.
class HomeFolder {
public:
    // An unset HOME is saved as an empty string, and the destructor restores that string.
    explicit HomeFolder(const fs::path& home) : previous_(std::getenv("HOME") ? std::getenv("HOME") : "") {
        ::setenv("HOME", home.c_str(), 1);
    }
    ~HomeFolder() { ::setenv("HOME", previous_.c_str(), 1); }
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;

private:
    std::string previous_;
};

// The person's path: a folder on a drive mounted at /mnt (as fstab mounts
// one) is chosen in the drives pane and kept awake during a session.
class DriveMountedAnywhere : public SessionFixture {
protected:
    // What the drive table's name column and the status menu's list read for
    // the drives, one entry a row.
    std::vector<std::string> tableRows() {
        const auto& table = *app().rizorAvude().table;
        std::vector<std::string> rows;
        // Reads the first column's text for each arranged row. A cell with no text shows as
        // "(nothing)".
        for (size_t row = 0; row < app().rizorAvude().drives->arrangedCount(); ++row) {
            rows.push_back(table.cellText(row, *table.tableColumns()[0]).value_or("(nothing)"));
        }
        return rows;
    }
    std::string menuList() {
        // Rebuilds the status menu's drive list before reading it, so the text follows the current
        // drives.
        app().rizorAvudeControl().updateRizorAvudeList(nullptr);
        return app().rizorAvude().menuDriveList->stringValue();
    }
};

TEST_F(DriveMountedAnywhere, IsChosenInThePaneAndWrittenDuringASession) {
    TemporaryFolder temporary;
    const fs::path drive = temporary.path() / "mnt" / "backup";
    fs::create_directories(drive);
    struct stat status {};
    // The drive's mount line carries the device number stat reports for the folder, as major:minor
    // in mountinfo's third field. That is what places the folder on this mount.
    ASSERT_EQ(::stat(drive.c_str(), &status), 0);
    temporary.write("mountinfo", "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n30 22 " +
                                     std::to_string(major(status.st_dev)) + ":" + std::to_string(minor(status.st_dev)) +
                                     " / " + drive.string() + " rw shared:1 - ext4 /dev/sdc1 rw\n");
    // The session's drive folders are replaced by ones that read this table, with a media folder
    // that does not exist.
    sim().driveFolders =
        std::make_unique<platform::host::HostDriveFolders>(temporary.path() / "media", temporary.path() / "mountinfo");

    ASSERT_TRUE(user().click(*app().rizorAvude().enableBox));
    ASSERT_TRUE(user().click(*app().rizorAvude().showInMenuBox));
    // Answers the next open panel with the drive folder, then clicks the add segment, index 0.
    user().answerNextPanel({true, {drive.string()}});
    ASSERT_TRUE(user().clickSegment(*app().rizorAvude().addRemove, 0));
    ASSERT_EQ(app().rizorAvude().drives->arrangedCount(), 1u) << testing::PrintToString(sim().log->lines());
    EXPECT_EQ((*app().rizorAvude().drives->arrangedObjectAt(0))["Name"].stringOr(""), "backup");
    EXPECT_FALSE(logged("PATH IS NOT LOCAL!")) << "a drive of this machine";
    // A folder inside the drive is written there: the rows say which folder.
    fs::create_directories(drive / "photos");
    // A second folder, inside the drive, is added. Its row shows its full path, while the drive's
    // own row shows the volume name.
    user().answerNextPanel({true, {(drive / "photos").string()}});
    ASSERT_TRUE(user().clickSegment(*app().rizorAvude().addRemove, 0));
    EXPECT_EQ(tableRows(), (std::vector<std::string>{"backup", (drive / "photos").string()}));

    start(SessionStartIndefinite);
    ASSERT_TRUE(app().rizorAvude().timer && app().rizorAvude().timer->isValid());
    // The indefinite session starts the timer. Advancing one interval lets one round of marker
    // writes happen.
    advance(app().rizorAvude().timer->interval());
    EXPECT_TRUE(fs::exists(drive / ".Korvane.RizorAvude")) << "mounted outside the removable-media folder";
    EXPECT_TRUE(fs::exists(drive / "photos" / ".Korvane.RizorAvude"));
    // Each drive is listed as an indented line ending in a check mark, in table order.
    EXPECT_NE(menuList().find("    backup [ ✓ ]\n    " + (drive / "photos").string() + " [ ✓ ]"), std::string::npos)
        << menuList();
}

// Choosing the system disk's root adds the home folder in its place, after the
// alert that says so; it lies on the system's own file system and is kept
// awake like any mounted drive, and the table and the menu name the home
// folder, not the root file system's "/".
TEST_F(DriveMountedAnywhere, TheSystemDisksRootKeepsTheHomeFolderAwake) {
    TemporaryFolder temporary;
    const fs::path home = temporary.path() / "home" / "u";
    fs::create_directories(home);
    struct stat status {};
    ASSERT_EQ(::stat(home.c_str(), &status), 0);
    // The only mount line is the root, carrying the home folder's device number, so the home
    // folder lies on the root file system.
    temporary.write("mountinfo", "22 1 " + std::to_string(major(status.st_dev)) + ":" +
                                     std::to_string(minor(status.st_dev)) + " / / rw shared:1 - ext4 /dev/nvme0n1p2 rw\n");
    sim().driveFolders =
        std::make_unique<platform::host::HostDriveFolders>(temporary.path() / "media", temporary.path() / "mountinfo");
    // HOME points at the temporary home folder until the test ends.
    const HomeFolder homeFolder(home);

    ASSERT_TRUE(user().click(*app().rizorAvude().enableBox));
    ASSERT_TRUE(user().click(*app().rizorAvude().showInMenuBox));
    user().answerNextPanel({true, {"/"}});
    // Choosing / raises an alert, and its first button is pressed in advance.
    user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0));
    ASSERT_TRUE(user().clickSegment(*app().rizorAvude().addRemove, 0));
    ASSERT_EQ(alertsTitled("alert_rizoravude_tech_det_title"), 1u);
    // The alert names the home folder as the table does.
    EXPECT_EQ(user().alertsShown().back()->informativeText(),
              platform::format(sim().strings->localized("alert_rizoravude_tech_det_body"), {home.string()}));
    ASSERT_EQ(app().rizorAvude().drives->arrangedCount(), 1u) << testing::PrintToString(sim().log->lines());
    const platform::Value record = *app().rizorAvude().drives->arrangedObjectAt(0);
    // The record keeps the home path with a trailing slash but the volume name "/", while the
    // table shows the home path.
    EXPECT_EQ(record["Path"].stringOr(""), home.string() + "/");
    EXPECT_EQ(record["Name"].stringOr(""), "/");
    EXPECT_EQ(tableRows(), std::vector<std::string>{home.string()});

    start(SessionStartIndefinite);
    advance(app().rizorAvude().timer->interval());
    EXPECT_TRUE(fs::exists(home / ".Korvane.RizorAvude")) << "the system's own file system is written too";
    const std::string menu = menuList();
    EXPECT_NE(menu.find("    " + home.string() + " [ ✓ ]"), std::string::npos) << menu;
    // No menu entry shows the bare root.
    EXPECT_EQ(menu.find("    / ["), std::string::npos) << menu;
}

}  // namespace
