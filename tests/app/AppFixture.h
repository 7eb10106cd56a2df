#pragma once

// A launched controller on the simulated host, for behaviour tests.
//
//     TEST_F(AppFixture, Something) {            // launched in SetUp
//         user().click(*app().general().controls.allowDisplaySleep);
//         advance(5);
//         EXPECT_TRUE(logged("Session has started"));
//     }
//
//     class PrefsLoad : public AppFixture {       // store values first, then launch
//         bool launchesInSetUp() const override { return false; }
//     };
//     TEST_F(PrefsLoad, Something) {
//         store("Icon Style", 99);
//         launch();
//         ...
//     }
//
// launch() runs the program's whole launch (app/Launch.h); launchThroughLoad()
// and finishLaunch() split it after the preference load, for tests that look
// at the store in between. The machine is a laptop unless
// setLaptop(false) is called before launch(); a laptop has a battery.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "app/ControllerParts.h"
#include "interface/debug/DebugConsole.h"
#include "app/Launch.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/sim/ScriptedProcessRunner.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SimMachineModel.h"
#include "platform/sim/SimPlatform.h"
#include "platform/sim/SimPowerAssertions.h"
#include "platform/sim/SimPowerSources.h"
#include "platform/sim/SimSystemServices.h"
#include "platform/ui/Workspace.h"
#include "app/DebugTrace.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

// The first help button among a pane's views, however deep: a button that
// sends one of the two help actions.
inline platform::ui::Button* paneHelpButton(const platform::ui::View& pane) {
    for (const auto& view : pane.subviews()) {
        auto* button = dynamic_cast<platform::ui::Button*>(view.get());
        if (button && (button->action().name == "showHelpMenu:" || button->action().name == "displayHelpMessage:")) {
            return button;
        }
        if (platform::ui::Button* inner = paneHelpButton(*view)) return inner;
    }
    return nullptr;
}

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        makePlatform();
        if (launchesInSetUp()) {
            // A returning user: the welcome window was dismissed on an earlier run.
            store("Show Welcome Window", 0);
            launch();
        }
    }

    void TearDown() override {
        // The controller holds references into the platform: it goes first.
        user_.reset();
        app_.reset();
        sim_.reset();
    }

    // Override with false to prepare the store (or the machine) before launch().
    virtual bool launchesInSetUp() const { return true; }

    // A fresh simulated host; called by SetUp. Tests may call it again with
    // their own options before launch().
    void makePlatform(platform::sim::SimOptions options = {}) {
        user_.reset();
        app_.reset();
        if (options.resourcesFolder.empty()) {
            options.resourcesFolder = KORV_SOURCE_DIR "/resources";
        }
        sim_ = platform::sim::makeSimulatedPlatform(std::move(options));
        // The user is there before the launch, to answer what it asks.
        user_ = std::make_unique<platform::sim::ScriptedUser>(*sim_);
        setLaptop(true);
    }

    // A laptop has a battery (80 %, on the adapter); a desktop has none.
    void setLaptop(bool laptop) {
        sim_->system().machineModel->setChassis(laptop ? platform::system::Chassis::Portable
                                                       : platform::system::Chassis::Stationary);
        if (laptop) {
            sim_->system().powerSources->setBattery(80, true);
        } else {
            sim_->system().powerSources->setSources(std::vector<platform::system::PowerSourceDescription>{});
        }
    }

    // The program's whole launch: class set-up, controller, main interface,
    // then the launch sequence.
    void launch() { app_ = launchApplication(*sim_); }

    // The launch up to and including the preference load, so a test can look
    // at the store before the controls' follow-ups save them; finishLaunch()
    // then runs the rest of the launch.
    void launchThroughLoad() { app_ = launchApplication(*sim_, LaunchStep::PreferencesLoaded); }
    void finishLaunch() { continueLaunch(*app_, LaunchStep::PreferencesLoaded); }
    // The controller goes and the platform stays: timers and notices it left
    // behind must then reach nothing of it.
    void endController() { app_.reset(); }

    // --- Reaching the parts -------------------------------------------------------------
    // The controller's parts, as its areas reach each other.
    ControllerParts& app() const { return controllerParts(*app_); }
    // The controller itself, for its launch and shut-down (app/AppDelegate.h).
    AppDelegate& controller() const { return *app_; }
    platform::sim::SimPlatform& sim() const { return *sim_; }
    platform::sim::ScriptedUser& user() const { return *user_; }
    platform::UserDefaults& defaults() const { return *sim_->defaults; }
    platform::sim::ScriptedProcessRunner& processes() const { return sim_->scriptedProcesses(); }
    platform::sim::SimPowerAssertions& assertions() const { return *sim_->system().powerAssertions; }

    // --- The store ----------------------------------------------------------------------
    // Stores a value in the persistent domain (before or after launch).
    void store(std::string_view key, platform::Value value) const { defaults().setObject(key, std::move(value)); }
    // The persistent value of the key; null when only its registered default is there.
    platform::Value stored(std::string_view key) const {
        return defaults().contains(key) ? defaults().object(key) : platform::Value();
    }

    // --- The controller's own operations -----------------------------------------------
    // Turns debug mode on with an empty console, whose rows then tell which of
    // the controller's operations ran; runs() counts them.
    void watchRuns() const {
        app().debugConsole().on = true;
        app().trace().clearConsole(&app());
    }
    // How often the operation ran since watchRuns().
    std::size_t runs(std::string_view operation) const {
        const std::string start = "START: " + std::string(operation);
        const std::string called = "CALLED: " + std::string(operation);
        const auto& rows = app().debugConsole().rows->content();
        return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [&](const platform::Value& row) {
            const std::string message = row["Message"].stringOr("");
            return message == start || message == called;
        }));
    }

    // --- Time and the log -------------------------------------------------------------
    void advance(double seconds) const { sim_->runLoop->advanceBy(seconds); }
    // The machine sleeps for the seconds, as the host reports it: the program
    // is told it goes to sleep, the wall clock moves on while the monotonic one
    // stands still, then it is told it woke.
    void suspend(double seconds) const {
        sim_->workspace->postWillSleep();
        sim_->runLoop->runUntilIdle();
        sim_->virtualClock().suspend(seconds);
        sim_->workspace->postDidWake();
        sim_->runLoop->runUntilIdle();
    }
    // Lets the seconds pass and answers how often the program woke for a
    // timer meanwhile (timers due at the same moment wake it once).
    std::size_t advanceCountingWakeUps(double seconds) const {
        platform::RunLoop& loop = *sim_->runLoop;
        const double end = loop.clock().monotonic() + seconds;
        std::size_t wakeUps = 0;
        for (auto next = loop.nextFireTime(); next && *next <= end; next = loop.nextFireTime()) {
            loop.advanceBy(*next - loop.clock().monotonic());
            ++wakeUps;
        }
        loop.advanceBy(end - loop.clock().monotonic());
        return wakeUps;
    }
    bool logged(std::string_view text) const { return sim_->log->contains(text); }
    // How many log lines are exactly this sentence.
    std::size_t logCount(std::string_view sentence) const {
        const auto lines = sim_->log->lines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), sentence));
    }

private:
    std::unique_ptr<platform::sim::SimPlatform> sim_;
    std::shared_ptr<AppDelegate> app_;
    std::unique_ptr<platform::sim::ScriptedUser> user_;
};

// The same fixture without the launch in SetUp.
class AppFixtureBeforeLaunch : public AppFixture {
protected:
    bool launchesInSetUp() const override { return false; }
};
