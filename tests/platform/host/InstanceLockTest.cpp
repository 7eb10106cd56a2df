// One Korvane per user: the lock is held by one taker at a time, goes with
// its holder, and a folder where no lock can be made lets Korvane run
// without one rather than refuse to start.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/host/instance/InstanceLock.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

using platform::host::InstanceLock;
using Outcome = InstanceLock::Outcome;

TEST(InstanceLockTest, OneHolderAtATimeAndTheLockGoesWithIt) {
    TemporaryFolder folder;
    const auto runtime = folder.path() / "run" / "user";
    std::optional<InstanceLock> first(InstanceLock::take(runtime));
    EXPECT_EQ(first->outcome(), Outcome::Held);
    EXPECT_EQ(InstanceLock::take(runtime).outcome(), Outcome::HeldByOther);
    first.reset();
    EXPECT_EQ(InstanceLock::take(runtime).outcome(), Outcome::Held);
}

TEST(InstanceLockTest, WithoutAUsableFolderKorvaneRunsWithoutALock) {
    TemporaryFolder folder;
    folder.write("a-file", "");
    for (const auto& where : {std::filesystem::path{}, folder.path() / "a-file"}) {
        SCOPED_TRACE(where.string());
        const auto lock = InstanceLock::take(where);
        EXPECT_EQ(lock.outcome(), Outcome::Unavailable);
        EXPECT_FALSE(lock.problem().empty());
    }
}

TEST(InstanceLockTest, TheRuntimeFolderComesFirstThenTheApplicationSupportFolder) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string folder;
    };
    const Case cases[] = {
        {{{"XDG_RUNTIME_DIR", "/run/user/1000"}, {"HOME", "/home/ann"}}, "/run/user/1000"},
        {{{"HOME", "/home/ann"}}, "/home/ann/.local/share/Korvane"},
        {{{"XDG_RUNTIME_DIR", "relative"}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/Korvane"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const auto lookup = [&c](std::string_view name) -> std::optional<std::string> {
            const auto found = c.env.find(std::string(name));
            return found == c.env.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        EXPECT_EQ(InstanceLock::folderFrom(lookup), std::filesystem::path(c.folder));
    }
}

}  // namespace
