// The trigger list, its sheet, each criterion editor in the popover, the
// criteria menu and the IP picker on a virtual display, opened one after the
// other in one sheet by a person's clicks: each shows, and a picture of each
// under the build tree's screenshots/. (Their layout: tests/gtk/LayoutCheckTest.cpp.)

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host/gtk/GtkPresenters.h"
#include "platform/sim/SimInterfaceAddresses.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"
#include "tests/app/AppFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/PresentedOnScreen.h"
#include "interface/triggers/TriggersPane.h"
#include "triggers/record/TriggerRecord.h"
#include "interface/windows/PopoverCloseButton.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"

namespace gtk = platform::host::gtk;
namespace ui = platform::ui;

namespace {

class TriggerEditorOnScreen : public PresentedOnScreen<AppFixture> {
protected:
    bool launchesInSetUp() const override { return false; }
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        AppFixture::SetUp();
        store("Show Welcome Window", 0);
        store("Enable Triggers", 1);
        store("Trigger Data", platform::Value::array({platform::Value::dictionary(
                                  {{"Name", "Office"}, {"Enabled", true}, {"SSID", "Corp"}, {"TypeIDs", platform::Value::array({"2"})}})}));
        launch();
        present();
    }
    void settle() const {
        GtkDesktop::pumpUntil([] { return false; }, 0.3, runModel());
    }
    GtkWidget* shown(const ui::View& view) const {
        pumpUntil([&] {
            GtkWidget* widget = presenters_->widgetOf(view);
            return widget != nullptr && gtk_widget_get_mapped(widget);
        });
        return presenters_->widgetOf(view);
    }
    // The view shows on screen in what holds it; a picture of it for the eye.
    // Its layout is checked by the layout check, one row per view.
    void expectShown(const ui::View& view, const std::string& name) const {
        SCOPED_TRACE(name);
        GtkWidget* holder = shown(view);
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(gtk_widget_get_mapped(holder));
        settle();
        GtkDesktop::screenshot(GTK_WINDOW(gtk_widget_get_toplevel(holder)), name);
    }

};

TEST_F(TriggerEditorOnScreen, TheListTheSheetEachEditorAndThePickerAreLaidOut) {
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, 101));
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "2Triggers"));
    expectShown(*app().triggers().triggerAddRemove->superview(), "trigger-list");

    auto& e = app().triggers().triggerEditor;
    ASSERT_TRUE(user().clickSegment(*app().triggers().triggerAddRemove, 0));
    expectShown(*e.triggerConfigWindow->contentView(), "trigger-sheet");

    ASSERT_TRUE(user().clickSegment(*e.triggerConfigAddRemove, 0));
    settle();
    GtkDesktop::screenshot(GTK_WINDOW(gtk_widget_get_toplevel(shown(*e.triggerConfigAddRemove))), "trigger-criteria-menu");
    for (const auto& type : trigger::kCriterionTypes) {
        if (!sim().application->menuTracking().isTracking()) {
            ASSERT_TRUE(user().clickSegment(*e.triggerConfigAddRemove, 0));
        }
        ASSERT_TRUE(user().chooseItemWithTag(type.editorTag));
        ASSERT_TRUE(pumpUntil([&] { return app().triggers().triggerConfigPopver->isShown(); }));
        const auto& editor = app().triggers().triggerConfigPopverVC->view();
        expectShown(*editor, "trigger-editor-" + std::to_string(type.id));
        if (type.id == trigger::TriggerTypeIPAddress) {
            using platform::system::NetworkAddress;
            sim().system().interfaceAddresses->setInterfaceAddresses(std::vector<platform::system::InterfaceAddressRecord>{
                {"wlan0", true, NetworkAddress::parse("10.0.0.7")}, {"eth0", true, NetworkAddress::parse("192.168.1.5")}});
            ASSERT_TRUE(user().click(*e.triggerGetIP));
            expectShown(*e.ipAddressPickerWindow->contentView(), "trigger-ip-picker");
            ASSERT_TRUE(user().click(*e.ipAddressPickerCancel));
        }
        ASSERT_TRUE(user().click(*app().popoverClose().popoverCloseButton));
    }
}

// Escape pressed over the IP criterion's popover closes the popover, as any
// popover of the desktop; a second Escape then cancels the sheet.
TEST_F(TriggerEditorOnScreen, EscapeClosesTheCriterionPopoverThenTheSheet) {
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, 101));
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "2Triggers"));
    auto& e = app().triggers().triggerEditor;
    ASSERT_TRUE(user().clickSegment(*app().triggers().triggerAddRemove, 0));
    ASSERT_NE(shown(*e.triggerConfigWindow->contentView()), nullptr);
    ASSERT_TRUE(user().clickSegment(*e.triggerConfigAddRemove, 0));
    ASSERT_TRUE(user().chooseItemWithTag(trigger::kCriterionTypes[trigger::TriggerTypeIPAddress - 1].editorTag));
    const auto& popover = app().triggers().triggerConfigPopver;
    ASSERT_TRUE(pumpUntil([&] { return popover->isShown(); }));
    GtkWidget* editor = shown(*app().triggers().triggerConfigPopverVC->view());
    ASSERT_NE(editor, nullptr);
    settle();

    GtkDesktop::shared()->pressKey(GDK_KEY_Escape, GtkDesktop::screenPoint(editor));
    EXPECT_TRUE(pumpUntil([&] { return !popover->isShown(); })) << "Escape left the popover open";
    EXPECT_TRUE(pumpUntil([&] { return !gtk_widget_get_mapped(editor); })) << "the popover stays on screen";
    EXPECT_TRUE(e.triggerConfigWindow->isVisible()) << "the first Escape is the popover's";

    settle();
    GtkWidget* sheet = shown(*e.triggerConfigWindow->contentView());
    ASSERT_NE(sheet, nullptr);
    GtkDesktop::shared()->pressKey(GDK_KEY_Escape, GtkDesktop::screenPoint(sheet));
    EXPECT_TRUE(pumpUntil([&] { return !e.triggerConfigWindow->isVisible(); })) << "the second Escape left the sheet";
}

// Save on a sheet that cannot be saved: the alert that says why comes over
// the sheet once, the person's click on its OK reaches it, and it goes for
// good, leaving the sheet as it was (no second copy waiting behind it).
TEST_F(TriggerEditorOnScreen, TheCannotBeSavedAlertComesOnceAndGoesWithItsOK) {
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, 101));
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "2Triggers"));
    auto& e = app().triggers().triggerEditor;
    ASSERT_TRUE(user().clickSegment(*app().triggers().triggerAddRemove, 0));
    GtkWidget* save = shown(*e.triggerConfigSave);
    ASSERT_NE(save, nullptr);
    settle();

    const auto alertsOnScreen = [] {
        std::vector<GtkWidget*> dialogs;
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w != nullptr; w = w->next) {
            if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) dialogs.push_back(GTK_WIDGET(w->data));
        }
        g_list_free(windows);
        return dialogs;
    };
    int clicks = 0;
    int passesShown = 0;
    size_t mostShown = 0;
    answerModalRunsOnScreen([&] {
        const auto dialogs = alertsOnScreen();
        mostShown = std::max(mostShown, dialogs.size());
        if (dialogs.size() == 1 && ++passesShown % 40 == 0 && clicks < 3) {
            ++clicks;
            GtkDesktop::shared()->click(GtkDesktop::screenPoint(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialogs.front()), 0)));
        }
    });
    const size_t alertsBefore = user().alertsShown().size();
    GtkDesktop::shared()->click(GtkDesktop::screenPoint(save));
    EXPECT_TRUE(pumpUntil([&] { return clicks > 0 && alertsOnScreen().empty(); }, 15.0)) << "the alert stays";
    settle();
    EXPECT_EQ(clicks, 1) << "the first click on OK did not reach the alert";
    EXPECT_EQ(mostShown, 1u) << "more than one alert on screen";
    EXPECT_EQ(user().alertsShown().size() - alertsBefore, 1u);
    EXPECT_TRUE(alertsOnScreen().empty());
    EXPECT_TRUE(e.triggerConfigWindow->isVisible()) << "the sheet stays for the person to mend";
}

}  // namespace
