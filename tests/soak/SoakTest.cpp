// A long run in virtual time: after the launch, round after round a session
// starts and ends, a preference changes and the preferences are saved. Once
// the first rounds have filled whatever grows to a steady size, neither the
// heap objects the program holds nor its open file descriptors may grow.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "features/general/GeneralPreferences.h"
#include "platform/sim/SimClosedDisplaySwitch.h"
#include "platform/ui/UserNotificationCenter.h"
#include "tests/app/AppFixture.h"
#include "tests/soak/LiveAllocations.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

namespace fs = std::filesystem;

std::size_t openFileDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// The preferences are saved every round: a folder in memory, where the
// machine has one, keeps the saves from waiting on a disk.
class OwnHome {
public:
    OwnHome() {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "korv-soak-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~OwnHome() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

class Soak : public AppFixtureBeforeLaunch {
protected:
    // One round: a two-second session to its end, then a checkbox the user
    // flips, whose action saves the preferences (twice, with the dependent
    // controls in between).
    void round() {
        app().sessions().startSessionWithDuration(&app(), 2);
        ASSERT_TRUE(app().korvSession->isActive());
        advance(3);
        ASSERT_FALSE(app().korvSession->isActive());
        ASSERT_TRUE(user().click(*app().general().controls.allowDisplaySleep));
        // The captured log and the simulated services' records of calls are
        // the test's memory, not the program's.
        sim().log->clear();
        assertions().record().clear();
        sim().system().closedDisplaySwitch->record().clear();
        sim().userNotifications->clearHistory();
    }

    OwnHome home_;
};

TEST_F(Soak, TenThousandRoundsHoldNoMoreObjectsOrFilesThanTheFirstThousand) {
    platform::sim::SimOptions options;
    options.home = home_.path();
    makePlatform(std::move(options));
    // Every finished session adds its length to the statistics, which keep
    // them all by design: that growth is the user's data, not the program's.
    store("Enable Statistics", 0);
    store("Show Welcome Window", 0);
    launch();

    constexpr int kWarmUp = 1000;
    constexpr int kRounds = 10000;
    long long objectsAfterWarmUp = 0;
    std::size_t filesAfterWarmUp = 0;
    for (int done = 0; done < kRounds; ++done) {
        if (done == kWarmUp) {
            objectsAfterWarmUp = liveAllocations();
            filesAfterWarmUp = openFileDescriptors();
        }
        round();
        if (HasFatalFailure()) return;
    }
    // One object kept per round would show as 9000.
    EXPECT_LE(liveAllocations() - objectsAfterWarmUp, 50);
    EXPECT_EQ(openFileDescriptors(), filesAfterWarmUp);
}

}  // namespace
