// The desktop's light or dark preference through the settings portal.

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/host/appearance/PortalAppearance.h"
#include "platform/ui/Application.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

using platform::ui::Appearance;

TEST(PortalAppearanceTest, ReadAtStartAndFollowedLiveWithEitherKindOfPortal) {
    for (const char* portal : {"portal-settings", "portal-settings-old"}) {
        SCOPED_TRACE(portal);
        HostOnBuses host({portal}, HostOnBuses::With::InterfaceServices);
        ASSERT_TRUE(host.buses.ready() && host.platform.application);
        auto& application = *host.platform.application;
        ASSERT_EQ(host.buses.run("set_color_scheme(1, announce=False)"), "OK None");

        platform::host::followPortalAppearance(*host.bus, application);
        EXPECT_TRUE(host.runUntil([&] { return application.systemAppearance() == Appearance::Dark; }));

        // "No preference" (0) and "light" (2) both read as the light look.
        for (const int scheme : {2, 1, 0}) {
            ASSERT_EQ(host.buses.run("set_color_scheme(" + std::to_string(scheme) + ")"), "OK None");
            const Appearance expected = scheme == 1 ? Appearance::Dark : Appearance::Light;
            EXPECT_TRUE(host.runUntil([&] { return application.systemAppearance() == expected; })) << scheme;
        }
        EXPECT_FALSE(host.platform.log->contains("no light or dark preference"));
    }
}

TEST(PortalAppearanceTest, WithoutThePortalTheLookStaysLightAndTheLogSaysSoOnce) {
    HostOnBuses host({}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.application);
    platform::host::followPortalAppearance(*host.bus, *host.platform.application);
    EXPECT_TRUE(host.runUntil([&] { return host.platform.log->contains("no light or dark preference"); }));
    EXPECT_EQ(host.platform.application->systemAppearance(), Appearance::Light);
}

}  // namespace
