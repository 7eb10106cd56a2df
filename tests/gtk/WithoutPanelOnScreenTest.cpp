// A desktop where no panel shows the status item (a desktop without a tray):
// the welcome window tells the person how to reach Korvane there, and the
// Preferences window, which starting Korvane again opens, says so and offers
// what the item's menu would, start and end a session and Quit. Where a
// panel shows the item, none of it shows. Read from what GTK draws, clicked
// as a person clicks.

#include <string>

#include "features/general/GeneralPreferences.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"
#include "tests/gtk/LayoutOnScreen.h"
#include "tests/gtk/ShownByGtk.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/WelcomeWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

namespace {

class WithoutPanelOnScreen : public LayoutOnScreen {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        LayoutOnScreen::SetUp();
    }

    std::string text(const char* key) const { return sim().strings->localized(key); }
    void panelShows(bool shown) const {
        sim().application->statusBar().setShown(shown);
        settle();
    }
    bool active() const { return app().korvSession->isActive(); }

    // Whether the window on screen shows a label that reads the text.
    bool reads(const platform::ui::Window& window, const std::string& expected) const {
        return pumpUntil([&] {
            GtkWindow* drawn = shownWindow(window);
            return drawn != nullptr && shown::labelReading(GTK_WIDGET(drawn), expected) != nullptr;
        });
    }
    bool drawn(const platform::Ref<platform::ui::Button>& control) const {
        GtkWidget* widget = presenters().widgetOf(*control);
        return widget != nullptr && gtk_widget_get_mapped(widget);
    }
};

TEST_F(WithoutPanelOnScreen, TheWelcomeWindowTellsHowToReachKorvaneWhereNoPanelShowsItsIcon) {
    store("Show Welcome Window", 1);
    launch();
    const auto& window = *app().welcome().window;
    ASSERT_TRUE(reads(window, text("ww_page1_text")));

    // The desktop's tray goes (or was never there): the page says what works here.
    panelShows(false);
    EXPECT_TRUE(reads(window, text("ww_page1_text_without_panel")));
    GtkDesktop::screenshot(shownWindow(window), "welcome-without-panel");
    for (int turn = 1; turn < 5; ++turn) clickOn(*app().welcome().next);
    EXPECT_TRUE(reads(window, text("ww_page5_text_without_panel")));

    panelShows(true);
    EXPECT_TRUE(reads(window, text("ww_page5_text")));
}

TEST_F(WithoutPanelOnScreen, WithoutAPanelThePreferencesStartAndEndASessionAndQuit) {
    launch();
    app().windows().showPreferencesWindow();
    const auto& window = *app().prefs().prefsWindow;
    const GeneralPreferences::Controls& general = app().general().controls;
    ASSERT_NE(shownWindow(window), nullptr);
    settle();
    for (const auto& control : {general.startSession, general.endSession, general.quit}) {
        EXPECT_FALSE(drawn(control)) << control->title() << ": a panel shows the item's menu";
    }

    panelShows(false);
    ASSERT_TRUE(reads(window, text("pref_gen_without_panel_note")));
    GtkDesktop::screenshot(shownWindow(window), "preferences-without-panel");
    ASSERT_TRUE(drawn(general.startSession) && drawn(general.endSession) && drawn(general.quit));

    const auto clickable = [&](const platform::Ref<platform::ui::Button>& control) {
        return pumpUntil([&] { return gtk_widget_is_sensitive(presenters().widgetOf(*control)) == TRUE; });
    };
    EXPECT_FALSE(gtk_widget_is_sensitive(presenters().widgetOf(*general.endSession))) << "no session to end";
    ASSERT_TRUE(clickable(general.startSession) && clickOn(*general.startSession));
    EXPECT_TRUE(pumpUntil([&] { return active(); })) << "Start starts a session";
    ASSERT_TRUE(clickable(general.endSession) && clickOn(*general.endSession));
    EXPECT_TRUE(pumpUntil([&] { return !active(); })) << "End ends it";
    ASSERT_TRUE(clickOn(*general.quit));
    EXPECT_TRUE(pumpUntil([&] { return sim().application->isTerminated(); })) << "Quit quits Korvane";
}

}  // namespace
