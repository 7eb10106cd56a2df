// The trigger list, its sheet, each criterion editor in the popover, the
// criteria menu and the IP picker on a virtual display, opened by a person's
// clicks: no two controls of one view on top of each other, each inside what
// shows it, and a picture of each under the build tree's screenshots/.

#include <string>
#include <vector>

#include "platform/host/gtk/GtkPresenters.h"
#include "platform/sim/SimInterfaceAddresses.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"
#include "tests/app/AppFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "triggers/record/TriggerRecord.h"

namespace gtk = platform::host::gtk;
namespace ui = platform::ui;

namespace {

class TriggerEditorOnScreen : public AppFixture {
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
        presenters_ = std::make_unique<gtk::GtkPresenters>(*sim().application);
    }
    void TearDown() override {
        presenters_.reset();
        AppFixture::TearDown();
    }
    bool pumpUntil(const std::function<bool()>& done) const {
        return GtkDesktop::pumpUntil(done, 5.0, [this] { sim().runLoop->runUntilIdle(); });
    }
    void settle() const {
        GtkDesktop::pumpUntil([] { return false; }, 0.3, [this] { sim().runLoop->runUntilIdle(); });
    }
    GtkWidget* shown(const ui::View& view) const {
        pumpUntil([&] {
            GtkWidget* widget = presenters_->widgetOf(view);
            return widget != nullptr && gtk_widget_get_mapped(widget);
        });
        return presenters_->widgetOf(view);
    }
    // The view's controls on screen: inside the view, none on top of another.
    void checkAndPicture(const ui::View& view, const std::string& name) const {
        SCOPED_TRACE(name);
        GtkWidget* holder = shown(view);
        ASSERT_NE(holder, nullptr);
        settle();
        const int width = gtk_widget_get_allocated_width(holder);
        const int height = gtk_widget_get_allocated_height(holder);
        std::vector<GdkRectangle> placed;
        for (const auto& control : view.subviews()) {
            GtkWidget* widget = presenters_->widgetOf(*control);
            if (widget == nullptr || !gtk_widget_get_mapped(widget)) continue;
            int x = 0;
            int y = 0;
            gtk_widget_translate_coordinates(widget, holder, 0, 0, &x, &y);
            const GdkRectangle rect{x, y, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
            EXPECT_TRUE(x >= 0 && y >= 0 && x + rect.width <= width && y + rect.height <= height)
                << "a control at " << x << "," << y << " reaches out of its " << width << "x" << height << " view";
            for (const GdkRectangle& other : placed) {
                GdkRectangle common;
                EXPECT_FALSE(gdk_rectangle_intersect(&rect, &other, &common) && common.width > 1 && common.height > 1)
                    << "controls at " << x << "," << y << " and " << other.x << "," << other.y << " overlap";
            }
            placed.push_back(rect);
        }
        EXPECT_FALSE(placed.empty());
        GtkDesktop::screenshot(GTK_WINDOW(gtk_widget_get_toplevel(holder)), name);
    }

    std::unique_ptr<gtk::GtkPresenters> presenters_;
};

TEST_F(TriggerEditorOnScreen, TheListTheSheetEachEditorAndThePickerAreLaidOut) {
    ASSERT_TRUE(user().chooseFromMenu(app().statusMenu, 101));
    ASSERT_TRUE(user().clickToolbarItem(*app().prefsToolbar, "2Triggers"));
    checkAndPicture(*app().triggerAddRemove->superview(), "trigger-list");

    auto& e = app().triggerEditor;
    ASSERT_TRUE(user().clickSegment(*app().triggerAddRemove, 0));
    checkAndPicture(*e.triggerConfigWindow->contentView(), "trigger-sheet");

    ASSERT_TRUE(user().clickSegment(*e.triggerConfigAddRemove, 0));
    settle();
    GtkDesktop::screenshot(GTK_WINDOW(gtk_widget_get_toplevel(shown(*e.triggerConfigAddRemove))), "trigger-criteria-menu");
    for (const auto& type : trigger::kCriterionTypes) {
        if (!sim().application->menuTracking().isTracking()) {
            ASSERT_TRUE(user().clickSegment(*e.triggerConfigAddRemove, 0));
        }
        ASSERT_TRUE(user().chooseItemWithTag(type.editorTag));
        const auto& editor = app().triggerConfigPopverVC->view();
        checkAndPicture(*editor, "trigger-editor-" + std::to_string(type.id));
        if (type.id == trigger::TriggerTypeIPAddress) {
            using platform::system::NetworkAddress;
            sim().system().interfaceAddresses->setInterfaceAddresses(std::vector<platform::system::InterfaceAddressRecord>{
                {"wlan0", true, NetworkAddress::parse("10.0.0.7")}, {"eth0", true, NetworkAddress::parse("192.168.1.5")}});
            ASSERT_TRUE(user().click(*e.triggerGetIP));
            checkAndPicture(*e.ipAddressPickerWindow->contentView(), "trigger-ip-picker");
            ASSERT_TRUE(user().click(*e.ipAddressPickerCancel));
        }
        ASSERT_TRUE(user().click(*app().popoverCloseButton));
    }
}

}  // namespace
