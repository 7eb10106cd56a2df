/*
 * Exercises the platform files helpers in a fresh temporary folder for each fixture test. It
 * covers XDG-based folder lookup through an injected environment, folder creation, listing and
 * removal, copying, bounded reads, atomic writes and extended attributes. FilesTest makes the
 * folder with mkdtemp in SetUp and deletes it in TearDown. Its put helper writes through
 * writeFileAtomically, so every fixture file already goes through the atomic path. The helpers
 * report failure through bools and empty optionals, which the tests check directly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>

#include "platform/foundation/Files.h"

namespace files = platform::files;
namespace fs = std::filesystem;

namespace {

// Serves variables from a fixed map so folder resolution runs without touching the process
// environment; a name absent from the map reads as unset (nullopt), which differs from an empty
// value.
files::EnvironmentLookup environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        auto found = values.find(std::string(name));
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korv-files-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of the pattern in place, so the string becomes the new
        // folder's path. A failed assertion here stops SetUp, and the test body does not run.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // Owner permissions are added back first so remove_all can enter folders a test may have
        // locked down. Errors go into ec and are ignored, so cleanup never fails a test.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    void put(const fs::path& path, std::string_view bytes) { ASSERT_TRUE(files::writeFileAtomically(path, bytes)); }
    // Reads at most 1 MiB and maps any failure to "<unreadable>", text no test writes, so a failed
    // read shows up as a mismatch and is not taken for an empty file.
    std::string read(const fs::path& path) { return files::readFile(path, 1 << 20).value_or("<unreadable>"); }

    fs::path root;
};

}  // namespace

TEST(FilesFoldersTest, FoldersFollowTheXdgVariables) {
    struct Case {
        std::map<std::string, std::string> env;
        fs::path support;
        fs::path preferences;
    };
    // XDG_DATA_HOME and XDG_CONFIG_HOME count only when they are absolute and non-empty; otherwise
    // HOME/.local/share or HOME/.config is used. Without an absolute base the result is an empty
    // path, and each folder is resolved on its own.
    const Case cases[] = {
        {{{"HOME", "/home/ann"}}, "/home/ann/.local/share/Korvane", "/home/ann/.config/Korvane"},
        {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CONFIG_HOME", "/conf"}},
         "/data/Korvane",
         "/conf/Korvane"},
        {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "relative"}, {"XDG_CONFIG_HOME", ""}},
         "/home/ann/.local/share/Korvane",
         "/home/ann/.config/Korvane"},
        {{{"XDG_DATA_HOME", "/data"}}, "/data/Korvane", ""},
        {{{"HOME", "not/absolute"}}, "", ""},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files::applicationSupportFolder(environment(c.env)), c.support);
        EXPECT_EQ(files::preferencesFolder(environment(c.env)), c.preferences);
    }
}

TEST_F(FilesTest, FoldersListsAndRemoval) {
    fs::path deep = root / "a" / "b" / "c";
    EXPECT_TRUE(files::createDirectories(deep));
    EXPECT_TRUE(files::createDirectories(deep));  // already there is fine
    EXPECT_TRUE(files::isDirectory(deep));
    put(root / "a" / "zeta.txt", "z");
    put(root / "a" / "alpha.txt", "a");
    // list gives bare names, folders and files together, in sorted order; a missing folder gives
    // an empty list, not an error.
    EXPECT_EQ(files::list(root / "a"), (std::vector<std::string>{"alpha.txt", "b", "zeta.txt"}));
    EXPECT_TRUE(files::list(root / "missing").empty());
    EXPECT_FALSE(files::createDirectories(root / "a" / "zeta.txt" / "under a file"));

    // remove deletes only a file or an empty folder, while removeAll deletes recursively. Both
    // return false when nothing was there.
    EXPECT_FALSE(files::remove(root / "a"));  // not empty
    EXPECT_TRUE(files::remove(root / "a" / "zeta.txt"));
    EXPECT_FALSE(files::remove(root / "a" / "zeta.txt"));
    EXPECT_TRUE(files::removeAll(root / "a"));
    EXPECT_FALSE(files::exists(root / "a"));
    EXPECT_FALSE(files::removeAll(root / "a"));
}

TEST_F(FilesTest, CopyFilesAndTrees) {
    put(root / "one.txt", "first");
    put(root / "two.txt", "second");
    EXPECT_TRUE(files::copy(root / "one.txt", root / "copy.txt"));
    EXPECT_EQ(read(root / "copy.txt"), "first");
    // copy refuses to overwrite an existing target unless its third argument is true, and a
    // refused copy leaves the old contents in place.
    EXPECT_FALSE(files::copy(root / "two.txt", root / "copy.txt"));
    EXPECT_EQ(read(root / "copy.txt"), "first");
    EXPECT_TRUE(files::copy(root / "two.txt", root / "copy.txt", true));
    EXPECT_EQ(read(root / "copy.txt"), "second");
    EXPECT_FALSE(files::copy(root / "missing.txt", root / "other.txt"));

    ASSERT_TRUE(files::createDirectories(root / "tree" / "inner"));
    put(root / "tree" / "inner" / "leaf.txt", "leaf");
    // Copying a folder copies its whole tree, and a target name with a space needs no quoting.
    EXPECT_TRUE(files::copy(root / "tree", root / "tree copy"));
    EXPECT_EQ(read(root / "tree copy" / "inner" / "leaf.txt"), "leaf");
}

// readFile fails instead of truncating: ten bytes pass a limit of 10 but fail a limit of 9.
// Folders and missing files fail too, while an empty file read with limit 0 gives "".
TEST_F(FilesTest, ReadIsBounded) {
    put(root / "ten.txt", "0123456789");
    EXPECT_EQ(files::readFile(root / "ten.txt", 10), "0123456789");
    EXPECT_FALSE(files::readFile(root / "ten.txt", 9));
    EXPECT_FALSE(files::readFile(root / "missing.txt", 100));
    EXPECT_FALSE(files::readFile(root, 100));
    put(root / "empty.txt", "");
    EXPECT_EQ(files::readFile(root / "empty.txt", 0), "");
}

TEST_F(FilesTest, AtomicWriteReplacesKeepsModeAndLeavesNoTemporaryFile) {
    fs::path path = root / "prefs.plist";
    put(path, "old");
    ::chmod(path.c_str(), 0640);
    // The rewrite keeps the 0640 mode set on the previous file, and the listing below shows no
    // leftover temporary file beside it.
    put(path, std::string(100000, 'x'));
    EXPECT_EQ(read(path).size(), 100000u);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(files::list(root), (std::vector<std::string>{"prefs.plist"}));

    put(root / "fresh.plist", "new");
    ASSERT_EQ(::stat((root / "fresh.plist").c_str(), &info), 0);
    // A file that did not exist before is created with owner-only 0600 permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A link planted in place of the file lends the new file nothing of its
    // target: the save replaces the link, the target stays as it was.
    put(root / "open.txt", "theirs");
    ::chmod((root / "open.txt").c_str(), 0666);
    fs::path linked = root / "linked.plist";
    fs::create_symlink(root / "open.txt", linked);
    put(linked, "ours");
    // lstat examines the link path itself: after the save it is a regular 0600 file, not a
    // symlink, and it has not taken the target's 0666.
    ASSERT_EQ(::lstat(linked.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(read(root / "open.txt"), "theirs");
}

TEST_F(FilesTest, FailedAtomicWriteLeavesTheOldContentAndSaysWhy) {
    // Renaming a file over a folder that holds something fails after the data was written.
    ASSERT_TRUE(files::createDirectories(root / "taken" / "inside"));
    std::string error;
    // Renaming over a non-empty folder fails. The error text names the rename step, the folder and
    // its contents survive, and no temporary file is left behind.
    EXPECT_FALSE(files::writeFileAtomically(root / "taken", "data", &error));
    EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
    EXPECT_TRUE(files::isDirectory(root / "taken" / "inside"));
    EXPECT_EQ(files::list(root), (std::vector<std::string>{"taken"}));

    put(root / "file", "old");
    error.clear();
    // When the parent is a regular file, the write fails earlier, while creating the temporary
    // file. Missing parents and an empty path also return false, and the error argument may be
    // omitted.
    EXPECT_FALSE(files::writeFileAtomically(root / "file" / "child", "data", &error));
    EXPECT_NE(error.find("temporary file"), std::string::npos) << error;
    EXPECT_FALSE(files::writeFileAtomically(root / "missing" / "child", "data"));
    EXPECT_FALSE(files::writeFileAtomically("", "data"));
    EXPECT_EQ(read(root / "file"), "old");
}

TEST_F(FilesTest, ExtendedAttributesUseTheUserNamespace) {
    put(root / "tagged", "x");
    // A raw setxattr probe comes first, so a file system without user attributes skips the test
    // instead of failing it.
    if (::setxattr((root / "tagged").c_str(), "user.korv-probe", "1", 1, 0) != 0) {
        GTEST_SKIP() << "the temporary folder's file system has no user extended attributes (errno " << errno << ")";
    }
    // xattrName adds the "user." prefix unless it is already there, so both spellings reach the
    // same attribute, as the get with the full name below shows.
    EXPECT_EQ(files::xattrName("com.example.kind"), "user.com.example.kind");
    EXPECT_EQ(files::xattrName("user.kind"), "user.kind");

    const std::vector<std::uint8_t> value{0, 1, 2, 255};
    EXPECT_TRUE(files::setXattr(root / "tagged", "com.example.kind", value));
    EXPECT_EQ(files::getXattr(root / "tagged", "com.example.kind"), value);
    EXPECT_EQ(files::getXattr(root / "tagged", "user.com.example.kind"), value);
    // An empty value is stored and read back as an empty vector, unlike the empty optional that
    // getXattr gives for a missing attribute.
    EXPECT_TRUE(files::setXattr(root / "tagged", "empty", {}));
    EXPECT_EQ(files::getXattr(root / "tagged", "empty"), std::vector<std::uint8_t>{});

    EXPECT_TRUE(files::removeXattr(root / "tagged", "com.example.kind"));
    EXPECT_FALSE(files::getXattr(root / "tagged", "com.example.kind"));
    // A second removal of the same attribute reports false, and setting an attribute on a missing
    // file fails.
    EXPECT_FALSE(files::removeXattr(root / "tagged", "com.example.kind"));
    EXPECT_FALSE(files::setXattr(root / "missing", "kind", value));
}
