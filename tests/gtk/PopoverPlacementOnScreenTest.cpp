// Where the custom-duration popover opens: below the point at which the
// panel last said its item was clicked (StatusNotifierItem's Activate carries
// it), whole on the screen, above the point where the panel is at the
// screen's bottom. A mocked panel on a private session bus clicks the item;
// the window's place is read from GTK.

#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/host/dbus/BusConnections.h"
#include "platform/host/panel/PanelStatusItem.h"
#include "interface/windows/ShowWindowTag.h"
#include "platform/ui/Popover.h"
#include "tests/gtk/LayoutOnScreen.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "interface/AboutWindow.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/status/StatusMenu.h"

namespace ui = platform::ui;
using platform::host::panel::PanelStatusItem;

namespace {

class PopoverPlacementOnScreen : public LayoutOnScreen {
protected:
    void SetUp() override {
        ASSERT_TRUE(buses.ready());
        LayoutOnScreen::SetUp();
        // The item's connection finds the panel's bus; GTK keeps none.
        const std::string gtkBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("DBUS_SESSION_BUS_ADDRESS", buses.sessionAddress().c_str(), 1);
        bus = std::make_unique<platform::host::dbus::BusConnections>(*sim().runLoop, *sim().log);
        setenv("DBUS_SESSION_BUS_ADDRESS", gtkBus.c_str(), 1);
        panel = PanelStatusItem::make(*bus, *sim().application, app().status().statusMenu);
        ASSERT_TRUE(panel);
        presenters().setStatusItemClickPoint([this] { return panel->reportedClickPoint(); });
        ASSERT_TRUE(pumpUntil([&] { return py("panel_item()") == "OK '" + panel->busName() + "'"; }));
        // A person looks at it while the virtual display moves the focus.
        app().customDuration().popover->setBehavior(ui::PopoverBehavior::ApplicationDefined);
    }
    void TearDown() override {
        presenters().setStatusItemClickPoint(nullptr);
        panel.reset();
        bus.reset();
        LayoutOnScreen::TearDown();
    }

    std::string py(const std::string& line) {
        return buses.run(line, [this] {
            sim().runLoop->runUntilIdle();
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
        });
    }
    // The panel's click on the item at the point, answered once Korvane acted.
    bool clickItemAt(int x, int y) {
        const std::string number = py("panel_call_later(SNI_ITEM, '/StatusNotifierItem', 'Activate', " +
                                      std::to_string(x) + ", " + std::to_string(y) + ")")
                                       .substr(3);
        // The answer comes a moment of the model's time after the click.
        return pumpUntil([&] {
            advance(0.02);
            return py("panel_answer(" + number + ")") != "OK None";
        });
    }

    DesktopBuses buses{{"sni-watcher"}};
    std::unique_ptr<platform::host::dbus::BusConnections> bus;
    std::unique_ptr<PanelStatusItem> panel;
};

TEST_F(PopoverPlacementOnScreen, TheCustomDurationPopoverOpensBelowTheReportedClickAndStaysOnTheScreen) {
    SKIP_WITHOUT_DESKTOP();
    const struct {
        const char* where;
        int x, y;
        bool above;  // no room below: the panel at the screen's bottom
    } cases[] = {{"a panel at the top", 600, 12, false},
                 {"the top right corner", 1275, 12, false},
                 {"a panel at the bottom", 640, 1012, true}};
    GdkRectangle screen{0, 0, 0, 0};
    gdk_monitor_get_workarea(gdk_display_get_monitor(gdk_display_get_default(), 0), &screen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The panel shows no menu of its own: the click opens Korvane's, where
        // the person chooses Other Time.
        ASSERT_TRUE(clickItemAt(c.x, c.y));
        ASSERT_TRUE(pumpUntil([&] { return sim().application->menuTracking().isTracking(); }));
        ASSERT_TRUE(user().chooseItemWithTag(-2));
        ASSERT_TRUE(pumpUntil([&] { return app().customDuration().popover->isShown(); }));
        GtkWindow* window = shownWindow(*app().customDuration().popover->window());
        ASSERT_NE(window, nullptr);
        settle();
        GdkRectangle shown{0, 0, 0, 0};
        gdk_window_get_frame_extents(gtk_widget_get_window(GTK_WIDGET(window)), &shown);
        // Whole on the screen.
        EXPECT_GE(shown.x, screen.x);
        EXPECT_GE(shown.y, screen.y);
        EXPECT_LE(shown.x + shown.width, screen.x + screen.width);
        EXPECT_LE(shown.y + shown.height, screen.y + screen.height);
        // Next to the point, on its side of it, across from it where there is room.
        if (c.above) {
            EXPECT_LE(shown.y + shown.height, c.y);
            EXPECT_GE(shown.y + shown.height, c.y - 20);
        } else {
            EXPECT_GE(shown.y, c.y);
            EXPECT_LE(shown.y, c.y + 20);
        }
        if (c.x - shown.width / 2 >= screen.x && c.x + shown.width / 2 <= screen.x + screen.width) {
            EXPECT_NEAR(shown.x + shown.width / 2, c.x, 2);
        }
        app().customDuration().popover->close();
        ASSERT_TRUE(pumpUntil([&] { return presenters().gtkWindowOf(*app().customDuration().popover->window()) == nullptr; }));
    }
}

// Where the compositor places the windows (Wayland), the popover cannot go
// below the item: it says it is a modal dialog, which GNOME centres instead of
// leaving it in the screen's top-left corner, and says so while it is shown
// (the compositor places it when its first frame arrives). Only the hint: the
// person can still use Korvane's other windows. On X11 it is moved below the
// item and says nothing of the kind.
TEST_F(PopoverPlacementOnScreen, TheCustomDurationPopoverAsksAWaylandCompositorToCentreIt) {
    SKIP_WITHOUT_DESKTOP();
    const bool wayland = GtkDesktop::shared()->onWayland();
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, -2));
    ASSERT_TRUE(pumpUntil([&] { return app().customDuration().popover->isShown(); }));
    GtkWindow* window = shownWindow(*app().customDuration().popover->window());
    ASSERT_NE(window, nullptr);
    settle();
    GdkWindow* drawn = gtk_widget_get_window(GTK_WIDGET(window));
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(gdk_window_get_modal_hint(drawn) == TRUE, wayland);
    EXPECT_FALSE(gtk_window_get_modal(window));
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
    app().customDuration().popover->close();
    ASSERT_TRUE(pumpUntil([&] { return presenters().gtkWindowOf(*app().customDuration().popover->window()) == nullptr; }));
}

// Chosen again while the About window, opened since, covers it: a Wayland
// compositor raises a window already on screen only with an activation token
// the panel's menu never gives, so the popover's window is shown anew there
// (a new window comes to the front); X raises it as it is.
TEST_F(PopoverPlacementOnScreen, TheStatusPopoverChosenAgainIsShownAnewOnAWaylandCompositor) {
    SKIP_WITHOUT_DESKTOP();
    const bool wayland = GtkDesktop::shared()->onWayland();
    const auto& popover = app().customDuration().popover;
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowOtherTime));
    GtkWindow* window = shownWindow(*popover->window());
    ASSERT_NE(window, nullptr);
    int maps = 0;
    const gulong counting = g_signal_connect(window, "map", G_CALLBACK(+[](GtkWidget*, gpointer count) {
                                                 ++*static_cast<int*>(count);
                                             }),
                                             &maps);
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowAbout));
    ASSERT_NE(shownWindow(*app().about().window), nullptr);
    settle();
    EXPECT_EQ(maps, 0) << "opening another window showed the popover anew";

    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowOtherTime));
    settle();
    EXPECT_EQ(presenters().gtkWindowOf(*popover->window()), window);
    EXPECT_TRUE(gtk_widget_get_mapped(GTK_WIDGET(window)));
    EXPECT_EQ(maps, wayland ? 1 : 0);
    g_signal_handler_disconnect(window, counting);
    popover->close();
    ASSERT_TRUE(pumpUntil([&] { return presenters().gtkWindowOf(*popover->window()) == nullptr; }));
}

}  // namespace
