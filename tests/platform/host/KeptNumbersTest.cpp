// The notification numbers a run keeps for the next one: read back as
// written, and never through a link another program could have put there.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/host/notifications/KeptNumbers.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

using platform::host::KeptNumbers;

TEST(KeptNumbersTest, AreReadBackAsWrittenAndGoWithTheLastNumber) {
    TemporaryFolder folder;
    const auto file = folder.path() / "kept";
    const KeptNumbers kept{"0123abcd", ":1.42", {3, 7, 4000000000u}};
    ASSERT_TRUE(platform::host::keepNumbers(file, kept));
    EXPECT_EQ(platform::host::readKeptNumbers(file), kept);
    ASSERT_TRUE(platform::host::keepNumbers(file, {"0123abcd", ":1.42", {}}));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(platform::host::readKeptNumbers(file), std::nullopt);
    EXPECT_TRUE(platform::host::keepNumbers(file, {"0123abcd", ":1.42", {}})) << "nothing to remove is no failure";
}

TEST(KeptNumbersTest, AFileNotInTheirFormIsNotRead) {
    for (const char* text : {"", "bus 1\n", "bus 1\nserver :1.2\nseven\n", "bus 1\nserver :1.2\n0\n",
                             "bus 1\nserver :1.2\n-3\n", "server :1.2\nbus 1\n5\n", "bus 1 2\nserver :1.2\n5\n",
                             "bus 1\nserver :1.2\n99999999999\n"}) {
        TemporaryFolder folder;
        folder.write("kept", text);
        EXPECT_EQ(platform::host::readKeptNumbers(folder.path() / "kept"), std::nullopt) << text;
    }
}

// A link in the file's place is neither read through nor written through:
// the write replaces the link, the file it pointed at keeps its content.
TEST(KeptNumbersTest, ALinkInTheirPlaceIsNeitherReadNorWrittenThrough) {
    TemporaryFolder folder;
    folder.write("elsewhere", "bus 1\nserver :1.2\n5\n");
    const auto file = folder.path() / "kept";
    std::filesystem::create_symlink(folder.path() / "elsewhere", file);
    EXPECT_EQ(platform::host::readKeptNumbers(file), std::nullopt);
    ASSERT_TRUE(platform::host::keepNumbers(file, {"2", ":1.3", {6}}));
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(platform::host::readKeptNumbers(file), (KeptNumbers{"2", ":1.3", {6}}));
    EXPECT_EQ(platform::host::readKeptNumbers(folder.path() / "elsewhere"), (KeptNumbers{"1", ":1.2", {5}}));
    ASSERT_TRUE(std::filesystem::remove(file));
    std::filesystem::create_symlink(folder.path() / "elsewhere", file);
    ASSERT_TRUE(platform::host::keepNumbers(file, {"2", ":1.3", {}}));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "elsewhere")) << "the removal takes the link only";
}

}  // namespace
