// The windows Korvane centres (the welcome, Preferences and About windows)
// open centred across the work area the toolkit reports, at whatever scale
// GTK draws: the screens the program places them on are in points of the
// toolkit's scale, as the host tells them, and the work area is in GTK's
// logical pixels. The CTest CentredWindowsAtScaleTwo runs this at GDK_SCALE=2.

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "interface/status/StatusMenu.h"
#include "interface/windows/ShowWindowTag.h"
#include "platform/host/displays/ConnectorDisplays.h"
#include "platform/host/displays/RandrMonitors.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screens.h"
#include "tests/app/AppFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/PresentedOnScreen.h"
#include "app/ControllerParts.h"
#include "interface/AboutWindow.h"
#include "interface/WelcomeWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/ui/Window.h"

// Last: the X headers define macros that clash with names above.
#include <gdk/gdkx.h>

namespace {

struct Centred {
    const char* name;
    int64_t menuTag;  // 0: the welcome window of the first start
    std::function<platform::ui::Window*(ControllerParts&)> window;
};

class CentredWindowsOnScreen : public PresentedOnScreen<AppFixtureBeforeLaunch>,
                               public ::testing::WithParamInterface<Centred> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        AppFixtureBeforeLaunch::SetUp();
        monitor_ = gdk_display_get_monitor(gdk_display_get_default(), 0);
        ASSERT_NE(monitor_, nullptr);
        scale_ = gdk_monitor_get_scale_factor(monitor_);
        // The screens as the host tells them: the display's monitors at the toolkit's scale.
        auto monitors = platform::host::openRandrMonitors();
        ASSERT_TRUE(monitors);
        displays_ = std::make_unique<platform::host::ConnectorDisplays>(std::move(*monitors));
        auto& screens = sim().application->screens();
        displays_->follow(*sim().runLoop, screens);
        displays_->followToolkitScale(*sim().runLoop, gdk_display_get_name(gdk_display_get_default()),
                                      std::getenv("GDK_SCALE"));
        screens.setMouseLocation({screens.mainScreen()->frame.midX(), screens.mainScreen()->frame.midY()});
        store("Show Welcome Window", GetParam().menuTag == 0 ? 1 : 0);
        present();
    }
    GtkWindow* shownWindow(const platform::ui::Window* window) const {
        GtkWindow* shown = nullptr;
        pumpUntil([&] {
            shown = window != nullptr ? presenters_->gtkWindowOf(*window) : nullptr;
            return shown != nullptr && gtk_widget_get_mapped(GTK_WIDGET(shown));
        });
        return shown;
    }

    void TearDown() override {
        displays_.reset();
        PresentedOnScreen::TearDown();
    }

    std::unique_ptr<platform::host::ConnectorDisplays> displays_;
    GdkMonitor* monitor_ = nullptr;
    int scale_ = 1;
};

TEST_P(CentredWindowsOnScreen, OpensCentredAcrossTheWorkArea) {
    launch();
    if (GetParam().menuTag != 0) {
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, GetParam().menuTag));
    }
    GtkWindow* shown = shownWindow(GetParam().window(app()));
    ASSERT_NE(shown, nullptr);
    GtkDesktop::pumpUntil([] { return false; }, 0.3, runModel());
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor_, &area);
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(shown)), &x, &y);
    const int width = gtk_widget_get_allocated_width(GTK_WIDGET(shown));
    const int height = gtk_widget_get_allocated_height(GTK_WIDGET(shown));
    SCOPED_TRACE("scale " + std::to_string(scale_) + ", work area " + std::to_string(area.x) + "," +
                 std::to_string(area.y) + " " + std::to_string(area.width) + "x" + std::to_string(area.height) +
                 ", window " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                 std::to_string(height));
    ASSERT_LE(width, area.width) << "the window does not fit the work area: it cannot be centred on it";
    // The program's screen and GTK's monitor in the same points.
    GdkRectangle monitor{};
    gdk_monitor_get_geometry(monitor_, &monitor);
    const auto screen = *sim().application->screens().mainScreen();
    EXPECT_EQ(screen.frame.width, monitor.width) << "the program's screen is not in GTK's logical pixels";
    EXPECT_EQ(screen.frame.height, monitor.height) << "the program's screen is not in GTK's logical pixels";
    // Shown where the program placed it, its left edge as far from the work
    // area's as the program's frame is from its screen's visible frame.
    const platform::graphics::Rect frame = GetParam().window(app())->frame();
    EXPECT_EQ(x - area.x, static_cast<int>(frame.x - screen.visibleFrame.x)) << "not shown where it was placed";
    // Centred by the program: its middle the screen's, within what a layout
    // after the placing changed of its width (the placing is done once, at launch).
    EXPECT_LE(std::abs(frame.midX() - screen.visibleFrame.midX()), area.width / 20.0) << "not centred";
    EXPECT_GE(y, area.y) << "its top above the work area";
    EXPECT_LE(y + height, area.y + area.height) << "its bottom below the work area";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CentredWindowsOnScreen,
    ::testing::Values(Centred{"Welcome", 0, [](ControllerParts& app) { return app.welcome().window.get(); }},
                      Centred{"Preferences", ShowWindowPreferences,
                              [](ControllerParts& app) { return app.prefs().prefsWindow.get(); }},
                      Centred{"About", ShowWindowAbout, [](ControllerParts& app) { return app.about().window.get(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
