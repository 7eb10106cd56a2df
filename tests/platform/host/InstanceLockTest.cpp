// One Korvane per user: the lock is held by one taker at a time and goes with
// its holder; it lies in the runtime folder only when that folder is the
// user's own, else in one place every start of the user agrees on; a start
// that finds no usable place takes no lock at all (and so does not run).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/host/instance/InstanceLock.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

using platform::host::InstanceLock;
using Outcome = InstanceLock::Outcome;
namespace fs = std::filesystem;

TEST(InstanceLockTest, OneHolderAtATimeAndTheLockGoesWithIt) {
    TemporaryFolder folder;
    const InstanceLock::Place place{folder.path(), {}};
    std::optional<InstanceLock> first(InstanceLock::take(place));
    EXPECT_EQ(first->outcome(), Outcome::Held);
    EXPECT_EQ(InstanceLock::take(place).outcome(), Outcome::HeldByOther);
    first.reset();
    EXPECT_EQ(InstanceLock::take(place).outcome(), Outcome::Held);
}

TEST(InstanceLockTest, WithoutAUsablePlaceNoLockIsTakenAndTheProblemIsSaid) {
    TemporaryFolder folder;
    folder.write("a-file", "");
    fs::create_directory(folder.path() / "linked");
    fs::create_symlink("/nonexistent/korvane.lock", folder.path() / "linked" / InstanceLock::kFileName);
    for (const auto& place : {InstanceLock::Place{{}, "no folder"}, InstanceLock::Place{folder.path() / "a-file", {}},
                              InstanceLock::Place{folder.path() / "linked", {}}}) {
        SCOPED_TRACE(place.folder.string());
        const auto lock = InstanceLock::take(place);
        EXPECT_EQ(lock.outcome(), Outcome::Unavailable);
        EXPECT_FALSE(lock.problem().empty());
    }
}

TEST(InstanceLockTest, TheRuntimeFolderOnlyWhenUsableElseOnePlaceForTheUserId) {
    const uid_t me = getuid();
    const std::string id = std::to_string(me);
    struct Case {
        const char* what;
        std::function<void(const fs::path& base)> prepare;
        std::optional<std::string> runtime;  // relative to base, except when absolute or "relative"
        uid_t user;
        std::string expected;  // relative to base; empty: no place
    };
    const auto makeFolder = [](std::string name, fs::perms perms = fs::perms::owner_all) {
        return [name, perms](const fs::path& base) {
            fs::create_directories(base / name);
            fs::permissions(base / name, perms);
        };
    };
    const Case cases[] = {
        {"usable runtime folder", makeFolder("xdg"), "xdg", me, "xdg"},
        {"runtime folder is a file, the system's folder of the id is there",
         [&](const fs::path& base) {
             std::ofstream(base / "xdg") << "";
             makeFolder("run/user")(base);
             makeFolder("run/user/" + id)(base);
         },
         "xdg", me, "run/user/" + id},
        {"runtime folder is a link to a folder",
         [&](const fs::path& base) {
             makeFolder("real")(base);
             fs::create_symlink(base / "real", base / "xdg");
         },
         "xdg", me, "tmp/korvane-" + id},
        {"runtime folder others may write to",
         makeFolder("xdg", fs::perms::all), "xdg", me, "tmp/korvane-" + id},
        {"every folder belongs to another user than the one asking", makeFolder("xdg"), "xdg", me + 1, ""},
        {"relative runtime folder", makeFolder("xdg"), "relative", me, "tmp/korvane-" + id},
        {"no runtime folder", [](const fs::path&) {}, std::nullopt, me, "tmp/korvane-" + id},
        {"the user id's folder in the shared one is a link",
         [&](const fs::path& base) {
             makeFolder("elsewhere")(base);
             fs::create_symlink(base / "elsewhere", base / "tmp" / ("korvane-" + id));
         },
         std::nullopt, me, ""},
        {"the user id's folder in the shared one may be written by others",
         makeFolder("tmp/korvane-" + id, fs::perms::all), std::nullopt, me, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const fs::path base = folder.path();
        fs::create_directories(base / "tmp");
        c.prepare(base);
        std::map<std::string, std::string> env{{"HOME", (base / "home").string()}};
        if (c.runtime) env["XDG_RUNTIME_DIR"] = *c.runtime == "relative" ? "xdg" : (base / *c.runtime).string();
        const auto lookup = [&env](std::string_view name) -> std::optional<std::string> {
            const auto found = env.find(std::string(name));
            return found == env.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        const auto place = InstanceLock::placeFor(lookup, c.user, {base / "run/user", base / "tmp"});
        if (c.expected.empty()) {
            EXPECT_TRUE(place.folder.empty()) << place.folder;
            EXPECT_FALSE(place.problem.empty());
            continue;
        }
        EXPECT_EQ(place.folder, base / c.expected) << place.problem;
        struct stat info {};
        ASSERT_EQ(::lstat(place.folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

}  // namespace
