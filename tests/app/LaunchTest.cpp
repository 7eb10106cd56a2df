// The program's whole launch and its shut-down on the simulated host.

#include "AppFixture.h"
#include "features/general/GeneralPreferences.h"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "features/drive_keepalive/RizorAvude.h"
#include "features/low_battery/LowBattery.h"
#include "features/screen_saver/ScreenSaver.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/PropertyList.h"
#include "platform/sim/SimPowerSources.h"
#include "platform/sim/SimSystemServices.h"
#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/SessionControl.h"
#include "app/SystemNotices.h"
#include "app/triggers/TriggerControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Value.h"
#include "app/AppDelegate.h"

using platform::Value;

namespace {

class FullLaunch : public AppFixtureBeforeLaunch {
protected:
    platform::sim::SimPowerSources& power() const { return *sim().system().powerSources; }
};

namespace fs = std::filesystem;

// A home folder of the test's own, so that a preferences file is there before
// the platform opens it; removed at the end.
class OwnHome {
public:
    OwnHome() {
        std::string pattern = (fs::temp_directory_path() / "korv-home-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~OwnHome() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    fs::path preferencesFile() const { return path_ / "config" / "Korvane" / std::string(platform::kDefaultsFileName); }

private:
    fs::path path_;
};

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(FullLaunch, APreferencesFileTheSystemWillNotReadIsLeftAsItWasThroughTheRunAndTheQuit) {
    OwnHome home;
    const fs::path file = home.preferencesFile();
    fs::create_directories(file.parent_path());
    const std::string saved = platform::toXmlPropertyList(Value::dictionary(
        {{"Low Battery Percent", 40}, {"Trigger Data", Value::array({Value::dictionary({{"Name", "Office"}})})}}));
    std::ofstream(file, std::ios::binary) << saved;
    platform::sim::SimOptions options;
    options.home = home.path();
    options.openPreferencesFile = [](const fs::path&) {
        errno = EACCES;
        return -1;
    };
    makePlatform(std::move(options));
    launch();

    EXPECT_EQ(app().lowBattery().controls.threshold->doubleValue(), 10.0);  // the registered default
    EXPECT_TRUE(logged("Permission denied"));
    user().click(*app().general().controls.allowDisplaySleep);  // a change, which is saved at once
    controller().applicationWillTerminate();
    EXPECT_TRUE(logged("this run's preferences were not saved"));
    EXPECT_EQ(fileBytes(file), saved);
    EXPECT_EQ(platform::files::list(file.parent_path()), std::vector<std::string>{std::string(platform::kDefaultsFileName)});
}

TEST_F(FullLaunch, RunsTheStoredSessionThenCompletesAndStoresTheTriggers) {
    store("Start Session At Launch", 1);
    store("Screen Saver Exceptions", Value::array({"Keynote"}));
    store("Trigger Data", Value::array({Value::dictionary({{"Name", "Office"}, {"DNS", "1.1.1.1, 8.8.8.8,,x"}}),
                                        Value::dictionary({{"Name", "Home"}, {"DNS", ""},
                                                           {"Screen Saver Delay", 7}})}));
    power().setBattery(80, true);
    launch();

    EXPECT_TRUE(logged("Korvane is running"));
    EXPECT_TRUE(logged("Session has started"));
    EXPECT_TRUE(app().korvSession && app().korvSession->isActive());
    // The checkbox observers come after the load that set the checkboxes.
    EXPECT_FALSE(app().sessions().checkboxObservations.empty());

    const Value triggers = stored("Trigger Data");
    ASSERT_EQ(triggers.size(), 2u);
    const Value& dns = triggers[0]["DNS"];
    ASSERT_EQ(dns.size(), 4u);
    EXPECT_EQ(dns[0]["Address"], Value("1.1.1.1"));
    EXPECT_EQ(dns[1]["Address"], Value(" 8.8.8.8"));
    EXPECT_EQ(dns[2]["Address"], Value(""));
    EXPECT_EQ(dns[3]["Address"], Value("x"));
    EXPECT_EQ(triggers[1]["DNS"], Value(""));
    EXPECT_EQ(triggers[0]["Screen Saver Delay"].asInteger(), app().screenSaver().delaySlider->integerValue());
    EXPECT_EQ(triggers[1]["Screen Saver Delay"].asInteger(), 7);
    EXPECT_EQ(triggers[0]["Screen Saver Exceptions"], Value::array({"Keynote"}));
    // On disk by the end of the launch: a crash before the quit does not
    // convert or complete them again (from a global list changed meanwhile).
    EXPECT_EQ(platform::UserDefaults(defaults().path(), *sim().log).object("Trigger Data"), triggers);

    // Completing the records was no change of the list; adding one is.
    watchRuns();
    const auto before = runs("setBoolsForAppAndProcessMonitoring");
    app().triggers().triggers_ArrayController->contentList()->append(Value::dictionary({{"Name", "Train"}}));
    EXPECT_EQ(runs("setBoolsForAppAndProcessMonitoring"), before + 1);
}

// Copies of a large global exception list into every trigger would make a
// file the next start refuses (and lose every preference with it): the
// copies stop short of that, the rest follow the global list, and the file
// written at the end of the launch is read back whole.
TEST_F(FullLaunch, CompletingTheTriggersNeverGrowsTheStoreBeyondWhatAStartReadsBack) {
    const Value global = Value::array({Value::dictionary({{"name", std::string(21u << 20, 'x')}})});
    store("Screen Saver Exceptions", global);
    Value::Array triggers;
    for (const char* name : {"A", "B", "C", "D"}) triggers.push_back(Value::dictionary({{"Name", name}}));
    store("Trigger Data", Value::array(triggers));
    launch();

    EXPECT_TRUE(logged("2 trigger(s) keep following the global screen saver settings"));
    const Value& completed = stored("Trigger Data");
    ASSERT_EQ(completed.size(), 4u);
    EXPECT_EQ(completed[0]["Screen Saver Exceptions"], global);
    EXPECT_EQ(completed[1]["Screen Saver Exceptions"], global);
    EXPECT_FALSE(completed[2].contains("Screen Saver Exceptions"));
    EXPECT_FALSE(completed[3].contains("Screen Saver Exceptions"));
    EXPECT_LE(fs::file_size(defaults().path()), platform::kMaxPropertyListBytes);
    EXPECT_TRUE(platform::UserDefaults(defaults().path(), *sim().log).object("Trigger Data") == completed);
}

TEST_F(FullLaunch, BuildsTheIconStyleTable) {
    launch();
    ASSERT_EQ(app().status().statusIconsDict.size(), 12u);
    const auto& pill = app().status().statusIconsDict[0];
    const auto& emptyPill = app().status().statusIconsDict[1];
    EXPECT_EQ(pill.position, "0");
    EXPECT_EQ(pill.item, app().status().pAppr_IconStyle->itemAtIndex(0));
    EXPECT_EQ(pill.activeImage, emptyPill.activeImage);
    EXPECT_NE(pill.inactiveImage, emptyPill.inactiveImage);
    for (const auto& row : app().status().statusIconsDict) {
        EXPECT_NE(row.position, "3");
        EXPECT_TRUE(row.inactiveImage && row.activeImage);
    }
    // After any launch the trigger list is stored, empty without triggers.
    EXPECT_EQ(stored("Trigger Data"), Value::array({}));
}

// The 24-hour clock follows the locale until the person stores a choice.
TEST_F(FullLaunch, TheClockOfTheLocaleIsTheDefaultAndAStoredChoiceWins) {
    struct Case {
        bool locale24;
        std::optional<int64_t> stored;
        bool shown24;
    };
    for (const Case& c : {Case{true, std::nullopt, true}, Case{false, std::nullopt, false}, Case{true, 0, false},
                          Case{false, 1, true}}) {
        SCOPED_TRACE(::testing::Message() << c.locale24 << " " << c.stored.value_or(-1));
        sim().calendar->setPrefers24HourClock(c.locale24);
        if (c.stored) {
            store("Use 24 Hour Clock", *c.stored);
        } else {
            defaults().removeObject("Use 24 Hour Clock");
        }
        AppDelegate::initializeClass(sim());
        EXPECT_EQ(defaults().integerForKey("Use 24 Hour Clock"), c.shown24 ? 1 : 0);
    }
    sim().calendar->setPrefers24HourClock(true);
    defaults().removeObject("Use 24 Hour Clock");
    launch();
    EXPECT_EQ(app().status().pAppr_Use24Clock->state(), platform::ui::ControlState::On);
    // A save of the whole window keeps the locale's clock out of the file, so a
    // later change of locale is still followed; the person's own choice is kept.
    app().preferences().savePreferences(&app());
    EXPECT_TRUE(stored("Use 24 Hour Clock").isNull());
    app().status().showTime.set(true);  // the clock's box is usable while the time is shown
    ASSERT_TRUE(user().click(*app().status().pAppr_Use24Clock));
    EXPECT_EQ(stored("Use 24 Hour Clock"), Value(0));
}

TEST_F(FullLaunch, WithoutABatteryNoPowerCallbackIsInstalled) {
    power().setSources(std::vector<platform::system::PowerSourceDescription>{});
    launch();
    EXPECT_TRUE(logged("No battery found, disabling battery dependent functions"));
    EXPECT_FALSE(app().batteryInstalled);
    EXPECT_EQ(power().observerCount(), 0u);
    // Neither the status menu nor the Sessions pane offers a battery rule.
    EXPECT_TRUE(app().lowBattery().controls.quickToggle->isHiddenOrHasHiddenAncestor());
    EXPECT_FALSE(app().lowBattery().controls.endOnLowBattery->isEnabled());
    EXPECT_FALSE(user().click(*app().lowBattery().controls.endOnLowBattery));
    EXPECT_EQ(app().lowBattery().controls.endOnLowBattery->state(), platform::ui::ControlState::Off);
}

TEST_F(FullLaunch, APowerListThatShrankKeepsTheLastInputsAndStillChecks) {
    power().setBattery(64, false);
    launch();
    ASSERT_TRUE(app().batteryInstalled);
    ASSERT_EQ(power().observerCount(), 1u);
    power().setBattery(55, true);
    EXPECT_NEAR(app().triggerControl().currentBatteryCharge, 55, 0.5);
    EXPECT_EQ(app().triggerControl().powerAdapterIsConnected, 1);

    power().setSources(std::vector<platform::system::PowerSourceDescription>{});
    power().notifyChange();
    EXPECT_NEAR(app().triggerControl().currentBatteryCharge, 55, 0.5);
    EXPECT_EQ(app().triggerControl().powerAdapterIsConnected, 1);
}

TEST_F(FullLaunch, APreviousVersionsStoreOnlyAsksAndQuittingWritesNothing) {
    const Value oldTriggers = Value::array({Value::dictionary({{"#", 1}, {"SSID", "Office"}})});
    store("Enable Verbose Logging", true);
    store("Trigger Data", oldTriggers);
    user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(3));
    launch();
    EXPECT_EQ(user().alertsShown().size(), 1u);
    EXPECT_TRUE(sim().application->isTerminated());
    // The log says what happened: the program never ran, and no session with it.
    EXPECT_FALSE(logged("Korvane is running"));
    EXPECT_FALSE(logged("Session has ended."));
    EXPECT_TRUE(app().sessions().checkboxObservations.empty());
    EXPECT_TRUE(app().status().statusIconsDict.empty());
    EXPECT_EQ(app().notices().systemObservations.registrationCount(), 0u);
    EXPECT_FALSE(app().triggerControl().triggerTimer);

    controller().applicationWillTerminate();
    EXPECT_EQ(stored("Trigger Data"), oldTriggers);
    EXPECT_TRUE(stored("Rizor Avude Data").isNull());
    EXPECT_TRUE(stored("Start Session At Launch").isNull());
}

TEST_F(FullLaunch, APreviousVersionsStoreConvertedAtLaunchIsWrittenAndTheProgramRelaunches) {
    store("Enable Verbose Logging", true);
    store("Trigger Data", Value::array({Value::dictionary({{"#", "Office"}})}));
    user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0));
    launch();

    const platform::UserDefaults written(defaults().path(), *sim().log);
    EXPECT_FALSE(written.contains("Enable Verbose Logging"));
    EXPECT_EQ(written.object("Trigger Data")[0]["Name"], Value("Office"));
    EXPECT_EQ(processes().calls().size(), 1u);
    EXPECT_TRUE(sim().application->isTerminated());
    // The shut-down of this run leaves the converted store as it is.
    controller().applicationWillTerminate();
    EXPECT_EQ(platform::UserDefaults(defaults().path(), *sim().log).object("Trigger Data"),
              written.object("Trigger Data"));
}

TEST_F(FullLaunch, QuittingWithSavingBlockedEndsTheSessionAndStillWritesTheLists) {
    launch();
    app().sessions().startSessionWithDuration(app().general().controls.allowDisplaySleep.get(), 600);
    ASSERT_TRUE(app().korvSession->isActive());
    app().preferences().blockPreferencesSaving();
    app().general().controls.startAtLaunch->setState(platform::ui::ControlState::On);
    app().triggers().triggers_ArrayController->contentList()->append(Value::dictionary({{"Name", "Office"}}));
    app().rizorAvude().drives->contentList()->append(Value::dictionary({{"Name", "Backup"}}));

    controller().applicationWillTerminate();
    EXPECT_FALSE(app().korvSession->isActive());
    EXPECT_EQ(stored("Trigger Data").size(), 1u);
    EXPECT_EQ(stored("Rizor Avude Data")[0]["Name"], Value("Backup"));
    EXPECT_FALSE(defaults().boolForKey("Start Session At Launch"));
}

}  // namespace
