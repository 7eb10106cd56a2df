// A list longer than its box (the Triggers pane's): its scroll bars have a
// place of their own beside the rows, so none of them covers the last row.

#include <functional>
#include <memory>
#include <string>

#include "interface/triggers/TriggersPane.h"
#include "platform/host/gtk/GtkPresenters.h"
#include "tests/app/AppFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/PresentedOnScreen.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"

namespace gtk = platform::host::gtk;
using platform::Value;

namespace {

class TableScrollBarsOnScreen : public PresentedOnScreen<AppFixture> {
protected:
    // Returns false because SetUp below stores the defaults first and then calls launch() itself,
    // so the program reads them as it starts.
    bool launchesInSetUp() const override { return false; }
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        AppFixture::SetUp();
        store("Show Welcome Window", 0);
        store("Enable Triggers", 1);
        Value::Array triggers;
        // Twenty triggers make the list longer than its box so the vertical bar must show, and
        // each long name makes the name column wide.
        for (int i = 0; i < 20; ++i) {
            triggers.push_back(Value::dictionary({{"Name", "A trigger with a long name to be read whole " + std::to_string(i)},
                                                  {"Enabled", true},
                                                  {"SSID", "Net"},
                                                  {"TypeIDs", Value::array({"2"})}}));
        }
        store("Trigger Data", Value(std::move(triggers)));
        launch();
        present();
    }

};

// True when the two allocations share any area. Both widgets here are children of the same
// scrolled window, so their allocations are in the same coordinates.
bool overlaps(GtkWidget* a, GtkWidget* b) {
    GtkAllocation first;
    GtkAllocation second;
    gtk_widget_get_allocation(a, &first);
    gtk_widget_get_allocation(b, &second);
    GdkRectangle common;
    return gdk_rectangle_intersect(&first, &second, &common) != FALSE;
}

TEST_F(TableScrollBarsOnScreen, TheScrollBarsStandBesideTheRows) {
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, 101));
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "2Triggers"));
    GtkWidget* list = nullptr;
    ASSERT_TRUE(GtkDesktop::pumpUntil(
        [&] {
            list = presenters_->widgetOf(*app().triggers().triggerNamesTable);
            return list != nullptr && gtk_widget_get_mapped(list);
        },
        5.0, runModel()));
    ASSERT_TRUE(GTK_IS_SCROLLED_WINDOW(list));
    // The table's widget is the scrolled window, and its child is the widget that draws the rows.
    GtkWidget* rows = gtk_bin_get_child(GTK_BIN(list));
    GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(list));
    ASSERT_TRUE(rows != nullptr && bar != nullptr);
    ASSERT_TRUE(gtk_widget_get_mapped(bar)) << "twenty triggers need the scroll bar";
    EXPECT_FALSE(overlaps(rows, bar)) << "the scroll bar lies over the rows";

    // Its columns fit beside that bar: a short list needs no sideways scrolling.
    double columns = 0;
    // Sums the model's column widths. If the bar took room from the rows, say columns totalling
    // 400 against rows 385 wide, the check below fails.
    for (const auto& column : app().triggers().triggerNamesTable->tableColumns()) columns += column->width();
    GtkAllocation shownRows;
    gtk_widget_get_allocation(rows, &shownRows);
    EXPECT_LE(columns, shownRows.width);
}

}  // namespace
