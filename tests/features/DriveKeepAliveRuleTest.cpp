// Which drives Rizor Avude writes to and which the status menu counts as kept
// awake, without a launch.

#include <gtest/gtest.h>

#include "features/drive_keepalive/DriveKeepAliveRule.h"

namespace {

// A drive is written when it is mounted and either a session runs or it is marked always. It is
// shown as kept awake only when, in addition, it is reachable. The last case shows this: it is
// written but not shown.
TEST(DriveKeepAliveRule, AMountedDriveIsWrittenInSessionsOrAlwaysWhenMarkedAndShownOnlyWhenReachable) {
    struct Case {
        const char* what;
        DriveFacts drive;
        bool written;
        bool shown;
    };
    // Designated initializers leave every field not named false.
    const Case cases[] = {
        {"mounted, reachable, in a session", {.mounted = true, .reachable = true, .sessionActive = true}, true, true},
        {"mounted, reachable, no session", {.mounted = true, .reachable = true}, false, false},
        {"marked always, no session", {.mounted = true, .reachable = true, .keepAliveAlways = true}, true, true},
        {"not mounted, in a session", {.reachable = true, .keepAliveAlways = true, .sessionActive = true}, false,
         false},
        {"mounted but not reachable, in a session", {.mounted = true, .sessionActive = true}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(driveIsWritten(c.drive), c.written) << c.what;
        EXPECT_EQ(driveIsShownKeptAwake(c.drive), c.shown) << c.what;
    }
}

}  // namespace
