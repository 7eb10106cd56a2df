// One Korvane per user: the lock beside the preferences store is held by one
// taker at a time and goes with its holder; a start that finds no usable
// place for it takes no lock at all (and so does not run).

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/host/instance/InstanceLock.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

using platform::host::InstanceLock;
using Outcome = InstanceLock::Outcome;
namespace fs = std::filesystem;

TEST(InstanceLockTest, OneHolderAtATimeAndTheLockGoesWithIt) {
    TemporaryFolder home;
    // A first start finds no preferences folder yet: it is made.
    const fs::path preferences = home.path() / ".config/Korvane";
    std::optional<InstanceLock> first(InstanceLock::take(preferences));
    EXPECT_EQ(first->outcome(), Outcome::Held);
    EXPECT_TRUE(fs::exists(preferences / InstanceLock::kFileName));
    EXPECT_EQ(InstanceLock::take(preferences).outcome(), Outcome::HeldByOther);
    first.reset();
    EXPECT_EQ(InstanceLock::take(preferences).outcome(), Outcome::Held);
}

TEST(InstanceLockTest, WithoutAUsablePlaceNoLockIsTakenAndTheProblemIsSaid) {
    TemporaryFolder folder;
    folder.write("a-file", "");
    fs::create_directory(folder.path() / "linked");
    fs::create_symlink("/nonexistent/korvane.lock", folder.path() / "linked" / InstanceLock::kFileName);
    for (const fs::path& preferences : {fs::path{}, folder.path() / "a-file", folder.path() / "linked"}) {
        SCOPED_TRACE(preferences.string());
        const auto lock = InstanceLock::take(preferences);
        EXPECT_EQ(lock.outcome(), Outcome::Unavailable);
        EXPECT_FALSE(lock.problem().empty());
    }
}

// The store writes only where the lock is held: a folder moved aside while
// this Korvane runs is taken again, unless another holds the one now there.
// Where the preferences folder offers no lock, the runtime folder's is held.
TEST(InstanceLockTest, TheLockFollowsThePreferencesFolderAndTheRuntimeFolderHoldsOneToo) {
    TemporaryFolder home;
    const fs::path preferences = home.path() / ".config/Korvane";
    const fs::path runtime = home.path() / "runtime";
    fs::create_directory(runtime);
    InstanceLock first = InstanceLock::take(preferences, runtime);
    ASSERT_EQ(first.outcome(), Outcome::Held);
    std::string problem;
    EXPECT_TRUE(first.followPreferencesFolder(&problem));

    fs::rename(preferences, home.path() / ".config/Korvane.aside");
    std::optional<InstanceLock> other(InstanceLock::take(preferences));
    ASSERT_EQ(other->outcome(), Outcome::Held);
    EXPECT_FALSE(first.followPreferencesFolder(&problem));
    EXPECT_NE(problem.find("another Korvane"), std::string::npos) << problem;
    other.reset();
    EXPECT_TRUE(first.followPreferencesFolder(&problem));
    EXPECT_EQ(InstanceLock::take(preferences).outcome(), Outcome::HeldByOther);

    home.write("a-file", "");
    EXPECT_EQ(InstanceLock::take(home.path() / "a-file", runtime).outcome(), Outcome::HeldByOther);
    TemporaryFolder elsewhere;
    const auto runtimeOnly = InstanceLock::take(home.path() / "a-file", elsewhere.path());
    EXPECT_EQ(runtimeOnly.outcome(), Outcome::Held);
    EXPECT_EQ(InstanceLock::take(home.path() / "a-file", elsewhere.path()).outcome(), Outcome::HeldByOther);
}

// A lock file that is a symbolic link is never followed, and one that is a
// folder holds no lock: the start stops, saying why, even where the runtime
// folder's lock could be taken (a second Korvane would otherwise run on the
// same store), and one planted later keeps the store from being written.
TEST(InstanceLockTest, ALinkedLockFileOrAFolderInItsPlaceStopsTheStartAndTheSaveSayingWhy) {
    const struct {
        const char* name;
        void (*plant)(const fs::path& home, const fs::path& lockFile);
        const char* said;
    } cases[] = {
        {"a symbolic link",
         [](const fs::path& home, const fs::path& lockFile) { fs::create_symlink(home / "elsewhere.lock", lockFile); },
         "symbolic link"},
        {"a folder", [](const fs::path&, const fs::path& lockFile) { fs::create_directory(lockFile); }, "not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder home;
        const fs::path preferences = home.path() / ".config/Korvane";
        const fs::path runtime = home.path() / "runtime";
        const fs::path lockFile = preferences / InstanceLock::kFileName;
        fs::create_directories(preferences);
        fs::create_directory(runtime);
        home.write("elsewhere.lock", "");
        c.plant(home.path(), lockFile);
        const auto refused = InstanceLock::take(preferences, runtime);
        EXPECT_EQ(refused.outcome(), Outcome::Unavailable);
        EXPECT_NE(refused.problem().find(c.said), std::string::npos) << refused.problem();
        EXPECT_EQ(InstanceLock::take(preferences).outcome(), Outcome::Unavailable) << "without a runtime folder too";

        fs::remove(lockFile);
        InstanceLock held = InstanceLock::take(preferences, runtime);
        ASSERT_EQ(held.outcome(), Outcome::Held);
        fs::remove(lockFile);
        c.plant(home.path(), lockFile);
        std::string problem;
        EXPECT_FALSE(held.followPreferencesFolder(&problem));
        EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
    }
}

}  // namespace
