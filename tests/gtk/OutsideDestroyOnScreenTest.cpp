// A window that another client destroys (a window manager that crashes,
// "xdotool windowclose"): the program goes on, and the window the model
// still shows comes back on screen.

#include "core/SessionStartCode.h"
#include "platform/host/gtk/GtkPresenters.h"
#include "platform/ui/Application.h"
#include "tests/app/SessionFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/PresentedOnScreen.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"

namespace gtk = platform::host::gtk;

namespace {

class OutsideDestroyOnScreen : public PresentedOnScreen<SessionFixture> {
protected:
    // The X window showing the preferences window, 0 while none is mapped.
    unsigned long shownPreferences() const {
        GtkWindow* shown = presenters_->gtkWindowOf(*app().prefs().prefsWindow);
        return shown != nullptr && gtk_widget_get_mapped(GTK_WIDGET(shown)) ? GtkDesktop::xWindowOf(GTK_WIDGET(shown))
                                                                            : 0;
    }

};

TEST_F(OutsideDestroyOnScreen, ADestroyedWindowComesBackAndThePresentersGoOn) {
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, 101));
    unsigned long first = 0;
    ASSERT_TRUE(pumpUntil([&] { return (first = shownPreferences()) != 0; }));

    GtkDesktop::shared()->destroyFromOutside(GTK_WIDGET(presenters_->gtkWindowOf(*app().prefs().prefsWindow)));
    unsigned long again = 0;
    EXPECT_TRUE(pumpUntil([&] { return (again = shownPreferences()) != 0 && again != first; }))
        << "the window the model shows is shown anew";

    // What the model changes next reaches the new widgets.
    start(SessionStartIndefinite);
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "1Sessions"));
    EXPECT_TRUE(pumpUntil([&] {
        GtkWidget* pane = presenters_->widgetOf(*app().prefs().pSess_PrefsPicker);
        return pane != nullptr && gtk_widget_get_mapped(pane);
    }));
    EXPECT_TRUE(active());
}

}  // namespace
