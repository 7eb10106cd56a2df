// The pointer's kept permission is a file of Korvane's own: a link planted in
// its place is neither read nor written through, and a file that holds no
// valid text is dropped, once, rather than refused at every start.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/host/pointer/KeptPointerPermission.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::host::keepPointerPermission;
using platform::host::readKeptPointerPermission;

// Reads the whole file as raw bytes, so the link's target can be compared byte for byte after the
// kept permission is written.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(KeptPointerPermissionTest, ALinkInItsPlaceIsNeitherReadNorWrittenThrough) {
    TemporaryFolder home;
    home.write("secret", "the target's own text\n");
    const fs::path file = home.path() / "Korvane/pointer-permission";
    fs::create_directories(file.parent_path());
    // The kept path is made a symbolic link to a file the test owns. A read or write that followed
    // the link would show in that file's text or mode.
    fs::create_symlink(home.path() / "secret", file);
    ::chmod((home.path() / "secret").c_str(), 0644);

    // The capturing sink keeps the log's lines in memory, so the test can search them and count
    // them.
    Log log(Log::Sink::Capture);
    EXPECT_EQ(readKeptPointerPermission(file, log), std::nullopt);
    EXPECT_TRUE(log.contains("symbolic link")) << ::testing::PrintToString(log.lines());

    // After keeping a token, the target must keep its text and its 0644 mode. The path itself must
    // then be a regular file of mode 0600 that reads back as the token.
    keepPointerPermission(file, "token-1", log);
    EXPECT_EQ(contents(home.path() / "secret"), "the target's own text\n");
    struct stat target {};
    ASSERT_EQ(::stat((home.path() / "secret").c_str(), &target), 0);
    EXPECT_EQ(target.st_mode & 07777, 0644u);
    struct stat kept {};
    // lstat reports the path itself and does not follow a link, so a link left in place would fail
    // S_ISREG here.
    ASSERT_EQ(::lstat(file.c_str(), &kept), 0);
    EXPECT_TRUE(S_ISREG(kept.st_mode));
    EXPECT_EQ(kept.st_mode & 07777, 0600u);
    EXPECT_EQ(readKeptPointerPermission(file, log), "token-1");
}

TEST(KeptPointerPermissionTest, AFileThatIsNoValidTextIsRemovedWithOneLine) {
    struct Case {
        const char* what;
        std::string content;
    };
    // Each case is text that is not one valid line: bytes that are not UTF-8, an embedded NUL, two
    // lines, or one empty line. The NUL case gives its length, 7, because a C string would end at
    // the NUL.
    const Case cases[] = {
        {"not UTF-8", "tok\xff\xfe" "en\n"},
        {"a control character", std::string("tok\0en\n", 7)},
        {"two lines", "token\nmore\n"},
        {"nothing", "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder home;
        const fs::path file = home.path() / "pointer-permission";
        home.write("pointer-permission", c.content);
        Log log(Log::Sink::Capture);
        EXPECT_EQ(readKeptPointerPermission(file, log), std::nullopt);
        // symlink_status does not follow links, so this also fails if a dangling link were left
        // behind.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        EXPECT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
        // The second read finds no file and must add no line. The bad file is reported once, when
        // it is dropped.
        EXPECT_EQ(readKeptPointerPermission(file, log), std::nullopt);
        EXPECT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
    }
}

}  // namespace
