// The machine's mount table is followed only while something reads the
// mounted volumes: each reason alone turns the watch on, and its end turns it
// off again.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "features/drive_keepalive/RizorAvude.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/system/MountWatch.h"
#include "platform/ui/Popover.h"
#include "tests/app/SessionFixture.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"

namespace {

using platform::Value;

// Builds an enabled trigger named "Backup" from the given criteria, overwriting any Name or
// Enabled they hold.
Value trigger(Value::Dictionary criteria, bool enabled = true) {
    criteria["Name"] = "Backup";
    criteria["Enabled"] = enabled;
    return Value(std::move(criteria));
}

// Declared early so Reason's callbacks can take the fixture before it is defined.
class MountTableFollowing;

// One way for the app to need mounted volumes: launch sets up the app without the reason, then
// start brings it and end removes it.
struct Reason {
    const char* name;
    std::function<void(MountTableFollowing&)> launch;
    std::function<void(MountTableFollowing&)> start;  // the reason comes
    std::function<void(MountTableFollowing&)> end;    // the reason goes
};

// Each parameter launches the app itself, because launching in SetUp would fix the triggers before
// the reason can choose them.
class MountTableFollowing : public SessionFixture, public ::testing::WithParamInterface<Reason> {
protected:
    bool launchesInSetUp() const override { return false; }

public:
    using SessionFixture::app;
    // triggersOn is the global trigger switch; each trigger keeps its own Enabled flag.
    void launchWith(std::vector<Value> triggers, bool triggersOn = true) {
        launchWithTriggers(std::move(triggers), triggersOn);
    }
    // Reads the simulated mount watch, which is what the reasons are expected to turn on and off.
    bool following() const { return sim().mountWatch->isWatching(); }
    // Chooses status item 101, opens the triggers toolbar page, adds a trigger and a criterion,
    // and then picks menu item 8. The popover must then show the volume criterion view.
    void openVolumeEditor() {
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, 101));
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "2Triggers"));
        ASSERT_TRUE(user().clickSegment(*app().triggers().triggerAddRemove, 0));
        auto& editor = app().triggers().triggerEditor;
        ASSERT_TRUE(user().clickSegment(*editor.triggerConfigAddRemove, 0));
        const auto volume = editor.triggerConfigMenu->itemWithTag(8);
        ASSERT_TRUE(volume);
        ASSERT_TRUE(user().chooseItem(volume));
        ASSERT_EQ(app().triggers().triggerConfigPopverVC->view(), editor.triggerType_Volume);
    }
};

// The clock advances 2 s after each step so that any delayed switch of the watch has happened
// before the check.
TEST_P(MountTableFollowing, IsFollowedExactlyWhileTheReasonLasts) {
    const Reason& reason = GetParam();
    reason.launch(*this);
    advance(2.0);
    EXPECT_FALSE(following()) << "no reason yet";
    reason.start(*this);
    advance(2.0);
    EXPECT_TRUE(following());
    reason.end(*this);
    advance(2.0);
    EXPECT_FALSE(following());
}

void launchPlain(MountTableFollowing& f) { f.launchWith({}); }

INSTANTIATE_TEST_SUITE_P(
    Reasons, MountTableFollowing,
    ::testing::Values(
        Reason{"EnabledVolumeCriterion",
               [](MountTableFollowing& f) {
                   // The volume criterion is present and enabled, but all triggers are off, so
                   // there is no reason yet.
                   f.launchWith({trigger({{"Volume", "Backup"}})}, false);
               },
               [](MountTableFollowing& f) { f.app().triggers().enabled.set(true); },
               [](MountTableFollowing& f) { f.app().triggers().enabled.set(false); }},
        Reason{"VolumeCriterionOfAnEnabledTrigger",
               [](MountTableFollowing& f) {
                   // The volume trigger is disabled, so only the enabled Wi-Fi trigger counts and
                   // nothing reads volumes.
                   f.launchWith(
                       {trigger({{"Volume", "Backup"}}, false), trigger({{"SSID", "Office"}})});
               },
               [](MountTableFollowing& f) {
                   // Replacing the disabled entry with an enabled volume trigger brings the
                   // reason.
                   auto& list = *f.app().triggers().triggers_ArrayController;
                   list.replaceObjectAtArrangedIndex(0, trigger({{"Volume", "Backup"}}));
               },
               [](MountTableFollowing& f) {
                   auto& list = *f.app().triggers().triggers_ArrayController;
                   // The trigger stays enabled but loses its volume criterion, so the reason ends.
                   list.replaceObjectAtArrangedIndex(0, trigger({{"SSID", "Home"}}));
               }},
        Reason{"DrivesKeptAwakeListedInTheMenu",
               [](MountTableFollowing& f) {
                   f.launchWith({});
                   // Showing drives in the menu alone is not a reason; the feature must also be
                   // enabled, and hiding them ends it while the feature stays enabled.
                   f.app().rizorAvude().showInMenu.set(true);
               },
               [](MountTableFollowing& f) { f.app().rizorAvude().enabled.set(true); },
               [](MountTableFollowing& f) { f.app().rizorAvude().showInMenu.set(false); }},
        Reason{"VolumeEditorOnScreen", launchPlain,
               [](MountTableFollowing& f) { f.openVolumeEditor(); },
               [](MountTableFollowing& f) { f.app().triggers().triggerConfigPopver->close(); }}),
    [](const ::testing::TestParamInfo<Reason>& info) { return std::string(info.param.name); });

}  // namespace
