// Whether a panel shows the status item, as the windows tell it, followed
// over a private session bus whose panel's watcher comes only after the
// launch (Korvane started at login before the shell and its tray), busy for
// a while as a shell still starting is, and later goes.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

#include "app/ControllerParts.h"
#include "features/general/GeneralPreferences.h"
#include "interface/WelcomeWindow.h"
#include "platform/foundation/Strings.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/panel/PanelPresence.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TextField.h"
#include "tests/app/SessionFixture.h"
#include "tests/platform/host/desktop/DesktopBuses.h"

namespace {

class PanelPresenceTest : public SessionFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(buses.ready());
        SessionFixture::SetUp();
        bus = std::make_unique<platform::host::dbus::BusConnections>(*sim().runLoop, *sim().log);
        presence = std::make_unique<platform::host::panel::PanelPresence>(*bus, sim().application->statusBar());
    }
    void TearDown() override {
        presence.reset();
        bus.reset();
        SessionFixture::TearDown();
    }

    bool panelShows() const { return sim().application->statusBar().isShown(); }
    std::string text(const char* key) const { return sim().strings->localized(key); }
    std::string welcomeText() const {
        return dynamic_cast<const platform::ui::TextField&>(*app().welcome().pages[0]->subviews()[1]).stringValue();
    }
    // The General pane's note and its buttons, all shown or all hidden.
    bool noteShown() const {
        const GeneralPreferences::Controls& general = app().general().controls;
        return !general.withoutPanelNote->isHidden() && !general.startSession->isHidden() &&
               !general.endSession->isHidden() && !general.quit->isHidden();
    }
    bool noteHidden() const {
        const GeneralPreferences::Controls& general = app().general().controls;
        return general.withoutPanelNote->isHidden() && general.startSession->isHidden() &&
               general.endSession->isHidden() && general.quit->isHidden();
    }
    // Runs the main loop, virtual time moving on at each pass, until the
    // condition holds (for ten seconds of real time at most).
    bool until(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            advance(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // No panel's watcher at the launch.
    DesktopBuses buses{std::initializer_list<const char*>{}};
    std::unique_ptr<platform::host::dbus::BusConnections> bus;
    std::unique_ptr<platform::host::panel::PanelPresence> presence;
};

TEST_F(PanelPresenceTest, APanelThatComesAfterTheLaunchAndGoesAgainIsFollowedByTheWindows) {
    ASSERT_TRUE(until([&] { return !panelShows(); })) << "no watcher, no panel";
    EXPECT_TRUE(noteShown());
    EXPECT_NE(welcomeText(), text("ww_page1_text"));

    // The watcher comes with a shell still starting, which answers only after
    // a while: longer than a call is usually given. Korvane hears of it only
    // once it is that busy (the loop is not served meanwhile).
    ASSERT_EQ(buses.run("start('sni-watcher'); stall(SNI_WATCHER, 2)"), "OK None");
    EXPECT_TRUE(until([&] { return panelShows(); })) << testing::PrintToString(sim().log->lines());
    EXPECT_TRUE(noteHidden());
    EXPECT_EQ(welcomeText(), text("ww_page1_text"));

    ASSERT_EQ(buses.run("stop('sni-watcher')", [this] { sim().runLoop->runUntilIdle(); }), "OK True");
    EXPECT_TRUE(until([&] { return !panelShows(); }));
    EXPECT_TRUE(noteShown());
    EXPECT_NE(welcomeText(), text("ww_page1_text"));
}

}  // namespace
