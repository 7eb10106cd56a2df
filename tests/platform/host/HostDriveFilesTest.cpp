// The Linux forms of the download measure and the drive folders: stat() and
// extended attributes, bookmarks that find their folder again, and the marker
// write that no planted symbolic link can redirect.

#include <gtest/gtest.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "platform/host/files/HostDownloadFiles.h"
#include "platform/host/files/HostDriveFolders.h"
#include "tests/platform/host/HostFixtures.h"

namespace fs = std::filesystem;

namespace {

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
    const auto measure = files.measure(path);
    ASSERT_TRUE(std::holds_alternative<platform::system::FileMeasure>(measure));
    EXPECT_EQ(std::get<platform::system::FileMeasure>(measure).bytes, 5000u);
    EXPECT_EQ(std::get<int>(files.measure(path + ".gone")), ENOENT);

    EXPECT_FALSE(files.attribute(path, "user.korv.progress", 64));
    if (::setxattr(path.c_str(), "user.korv.progress", "0.42", 4, 0) != 0) {
        GTEST_SKIP() << "this file system keeps no user attributes";
    }
    EXPECT_EQ(files.attribute(path, "user.korv.progress", 64), "0.42");
    EXPECT_FALSE(files.attribute(path, "user.korv.progress", 3)) << "longer than the bound";
}

class HostDriveFolders : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root() / "drive");
        fs::create_directories(root() / "outside");
        std::ofstream(root() / "outside" / "precious") << "keep me";
    }
    fs::path root() const { return temporary.path(); }
    std::string drive() const { return (root() / "drive").string() + "/"; }
    platform::Value::Data bookmark() const { return *folders.makeBookmark(drive()).bookmark; }
    bool write(const platform::Value::Data& mark, const std::string& expected) {
        return folders.replaceMarker(mark, expected, ".marker", "bytes");
    }
    // Nothing outside the granted folder changed.
    void expectOutsideUntouched() const {
        EXPECT_EQ(readFile(root() / "outside" / "precious"), "keep me");
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root() / "outside")) ++entries;
        EXPECT_EQ(entries, 1u);
    }

    TemporaryFolder temporary;
    platform::host::HostDriveFolders folders{"/nonexistent-volumes"};
};

TEST_F(HostDriveFolders, ABookmarkResolvesToItsFolderAndTheMarkerIsReplaced) {
    const auto mark = bookmark();
    EXPECT_EQ(folders.resolve(mark), drive());
    EXPECT_TRUE(write(mark, drive()));
    EXPECT_EQ(readFile(root() / "drive" / ".marker"), "bytes");
    std::ofstream(root() / "drive" / ".marker") << "older";
    EXPECT_TRUE(write(mark, drive()));
    EXPECT_EQ(readFile(root() / "drive" / ".marker"), "bytes");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root() / "drive")) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
    EXPECT_FALSE(folders.resolve(platform::Value::Data{'x'}));
}

TEST_F(HostDriveFolders, APlantedMarkerLinkIsReplacedNotFollowed) {
    const auto mark = bookmark();
    fs::create_symlink(root() / "outside" / "precious", root() / "drive" / ".marker");
    EXPECT_TRUE(write(mark, drive()));
    EXPECT_FALSE(fs::is_symlink(root() / "drive" / ".marker"));
    EXPECT_EQ(readFile(root() / "drive" / ".marker"), "bytes");
    expectOutsideUntouched();
}

TEST_F(HostDriveFolders, AFolderSwappedForALinkIsNotWritten) {
    const auto mark = bookmark();
    fs::rename(root() / "drive", root() / "moved");
    fs::create_directory_symlink(root() / "outside", root() / "drive");
    EXPECT_FALSE(folders.resolve(mark));
    EXPECT_FALSE(write(mark, drive()));
    expectOutsideUntouched();
    EXPECT_FALSE(fs::exists(root() / "moved" / ".marker"));
}

TEST_F(HostDriveFolders, AStoredPathThatIsNotTheBookmarksFolderIsNotWritten) {
    const auto mark = bookmark();
    EXPECT_FALSE(write(mark, (root() / "outside").string() + "/"));
    EXPECT_FALSE(fs::exists(root() / "drive" / ".marker"));
    expectOutsideUntouched();

    // A bookmark made through a link names the real folder.
    fs::create_directory_symlink(root() / "drive", root() / "link");
    const auto viaLink = folders.makeBookmark((root() / "link").string()).bookmark;
    ASSERT_TRUE(viaLink);
    EXPECT_EQ(folders.resolve(*viaLink), drive());
    EXPECT_FALSE(write(*viaLink, (root() / "link").string() + "/"));
    expectOutsideUntouched();
}

TEST_F(HostDriveFolders, MountTableNamesTheVolumeAndWhetherItIsLocal) {
    temporary.write("mountinfo",
                    "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                    "40 22 8:17 / /media/u/My\\040Disk rw - vfat /dev/sdb1 rw\n"
                    "41 22 0:50 / /mnt/share rw - nfs4 server:/x rw\n");
    platform::host::HostDriveFolders table("/nonexistent-volumes", root() / "mountinfo");
    EXPECT_EQ(table.volumeName("/media/u/My Disk/photos/"), "My Disk");
    EXPECT_EQ(table.isOnLocalVolume("/media/u/My Disk/"), true);
    EXPECT_EQ(table.isOnLocalVolume("/mnt/share/a/"), false);
    EXPECT_EQ(table.volumeName("/home/u/"), "/");
}

}  // namespace
