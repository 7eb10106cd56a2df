// The real korvane program with two very large custom status pictures stored:
// it keeps them no larger than they are drawn, and leaves the stored PNGs
// as they were.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "bench/ProcessCost.h"
#include "platform/foundation/PropertyList.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "tests/platform/host/desktop/RunningKorvane.h"

namespace {

using platform::Value;

// A 4096-pixel square picture of two colours, as PNG bytes.
Value::Data hugePicture(const platform::graphics::Color& colour) {
    const auto image = platform::graphics::Image::make({4096, 4096}, [colour](platform::graphics::Context& ctx) {
        ctx.setFillColor(colour);
        ctx.fillRect({0, 0, 4096, 2048});
        return true;
    });
    const auto png = image->encodePNG(1.0);
    return Value::Data(png.begin(), png.end());
}

TEST(CustomIconMemoryTest, TwoHugeCustomPicturesLeaveTheProgramSmall) {
    if (!kFiguresAreMeaningful) GTEST_SKIP() << "memory and time figures of a sanitizer build say nothing";
    DesktopBuses buses({"logind", "screensaver"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    const Value::Data active = hugePicture({1, 0, 0, 1});
    const Value::Data inactive = hugePicture({0, 0, 1, 1});
    constexpr int64_t kCustomStylePosition = 19;
    const std::string file = ".config/Korvane/com.qz.Korvane.plist";
    home.write(file, platform::toXmlPropertyList(Value::dictionary({{"CustomActiveImage", Value::data(active)},
                                                                      {"CustomInactiveImage", Value::data(inactive)},
                                                                      {"Icon Style", kCustomStylePosition}})));
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress());
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    // Whatever the launch decoded and let go is given back by then.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long resident = residentKilobytes(korvane.pid()).value_or(0);
    EXPECT_GT(resident, 0);
    EXPECT_LT(resident, 40 * 1024);
    EXPECT_EQ(korvane.log().find("Custom status icon image data is missing"), std::string::npos) << korvane.log();

    korvane.stop(SIGINT);
    const auto stored = platform::readPropertyListFile(home.path() / file);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["CustomActiveImage"], Value::data(active));
    EXPECT_EQ((*stored)["CustomInactiveImage"], Value::data(inactive));
}

}  // namespace
