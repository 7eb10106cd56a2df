// A status popover left open behind a window opened after it, chosen again
// from the status menu, comes back to the front: the person asked for it, and
// the window they opened since must not keep covering it.

#include <gtest/gtest.h>

#include <functional>

#include "features/running_apps/RunningApps.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/status/StatusMenu.h"
#include "interface/windows/ShowWindowTag.h"
#include "platform/ui/Popover.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "interface/AboutWindow.h"

namespace {

struct AskedAgain {
    const char* name;
    int64_t menuTag;
    std::function<platform::ui::Popover*(ControllerParts&)> popover;
};

class PopoverAskedAgain : public AppFixture, public ::testing::WithParamInterface<AskedAgain> {};

TEST_P(PopoverAskedAgain, ComesInFrontOfTheWindowOpenedSince) {
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, GetParam().menuTag));
    platform::ui::Popover* popover = GetParam().popover(app());
    ASSERT_TRUE(popover->isShown());
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowAbout));
    const auto& about = app().about().window;
    ASSERT_TRUE(about->isVisible());
    ASSERT_TRUE(popover->isShown()) << "opening the About window closed the popover; nothing to ask again";
    ASSERT_GT(about->frontOrder(), popover->window()->frontOrder());

    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, GetParam().menuTag));
    EXPECT_TRUE(popover->isShown());
    EXPECT_GT(popover->window()->frontOrder(), about->frontOrder()) << "left behind the About window";
}

INSTANTIATE_TEST_SUITE_P(
    StatusPopovers, PopoverAskedAgain,
    ::testing::Values(AskedAgain{"OtherTime", ShowWindowOtherTime,
                                 [](ControllerParts& app) { return app.customDuration().popover.get(); }},
                      AskedAgain{"AppPicker", ShowWindowRunningApps,
                                 [](ControllerParts& app) { return app.runningApps().runningAppsPopover.get(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
