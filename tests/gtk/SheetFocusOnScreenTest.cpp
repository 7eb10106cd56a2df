// A sheet on a sheet (the IP picker on the trigger sheet): when it ends, the
// keyboard goes back to the sheet it was on, where the person goes on.

#include <functional>
#include <memory>
#include <vector>

#include "platform/host/gtk/GtkPresenters.h"
#include "platform/sim/SimInterfaceAddresses.h"
#include "platform/ui/Popover.h"
#include "tests/app/AppFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "triggers/record/TriggerRecord.h"

namespace gtk = platform::host::gtk;

namespace {

// Holds back the launch until the fixture has stored its settings, and builds the GTK presenters
// only once the launched application exists.
class SheetFocusOnScreen : public AppFixture {
protected:
    bool launchesInSetUp() const override { return false; }
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        AppFixture::SetUp();
        // Stored before launch() so the launched app reads them: no welcome window, triggers on.
        store("Show Welcome Window", 0);
        store("Enable Triggers", 1);
        launch();
        presenters_ = std::make_unique<gtk::GtkPresenters>(*sim().application);
    }
    void TearDown() override {
        // Presenters go before the base tear-down, so they never outlive the application they were
        // built on.
        presenters_.reset();
        AppFixture::TearDown();
    }
    bool pumpUntil(const std::function<bool()>& done) const {
        // Polls done with a limit of 5.0, running the simulated run loop until idle between checks
        // so queued work reaches GTK.
        return GtkDesktop::pumpUntil(done, 5.0, [this] { sim().runLoop->runUntilIdle(); });
    }
    bool active(const platform::ui::Window& window) const {
        GtkWindow* shown = presenters_->gtkWindowOf(window);
        // A window counts only when GTK shows it: presented, mapped and holding the keyboard; a
        // window with no GTK counterpart is never active.
        return shown != nullptr && gtk_widget_get_mapped(GTK_WIDGET(shown)) && gtk_window_is_active(shown);
    }

    std::unique_ptr<gtk::GtkPresenters> presenters_;
};

TEST_F(SheetFocusOnScreen, AfterChooseInTheIpPickerTheTriggerSheetHasTheKeyboard) {
    auto& e = app().triggerEditor;
    ASSERT_TRUE(user().chooseFromMenu(app().statusMenu, 101));
    ASSERT_TRUE(user().clickToolbarItem(*app().prefsToolbar, "2Triggers"));
    ASSERT_TRUE(user().clickSegment(*app().triggerAddRemove, 0));
    ASSERT_TRUE(user().clickSegment(*e.triggerConfigAddRemove, 0));
    // The criterion table is read at the IP address type minus one.
    ASSERT_TRUE(user().chooseItemWithTag(trigger::kCriterionTypes[trigger::TriggerTypeIPAddress - 1].editorTag));
    using platform::system::NetworkAddress;
    // Two interfaces give the picker rows to show; row 0 is chosen later.
    sim().system().interfaceAddresses->setInterfaceAddresses(std::vector<platform::system::InterfaceAddressRecord>{
        {"wlan0", true, NetworkAddress::parse("10.0.0.7")}, {"eth0", true, NetworkAddress::parse("192.168.1.5")}});
    // Passes as soon as the trigger sheet has a GTK window, active or not.
    ASSERT_TRUE(pumpUntil([&] { return active(*e.triggerConfigWindow) || presenters_->gtkWindowOf(*e.triggerConfigWindow); }));
    ASSERT_TRUE(user().click(*e.triggerGetIP));
    // The picker must be mapped before a row is clicked, because a row can only be clicked once it
    // is drawn.
    ASSERT_TRUE(pumpUntil([&] {
        GtkWindow* picker = presenters_->gtkWindowOf(*e.ipAddressPickerWindow);
        return picker != nullptr && gtk_widget_get_mapped(GTK_WIDGET(picker));
    }));
    ASSERT_TRUE(user().clickRow(*e.ipAddressTable, 0));
    ASSERT_TRUE(user().click(*e.ipAddressPickerChoose));
    EXPECT_TRUE(pumpUntil([&] { return active(*e.triggerConfigWindow); })) << "back to the trigger sheet";
    // The keyboard must stay on the sheet, not move to the preferences window beneath it.
    EXPECT_FALSE(active(*app().prefsWindow));
}

}  // namespace
