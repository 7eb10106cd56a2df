#pragma once

// A controller on the simulated host, for benchmarks of what it does once
// running: set up as far as its preferences and controls, or launched whole.

#include <filesystem>
#include <memory>

#include "app/AppDelegate.h"
#include "interface/MainInterface.h"
#include "platform/sim/SimPlatform.h"

struct LaunchedController {
    enum Launch { ThroughPreferences, Whole };

    explicit LaunchedController(Launch launch = ThroughPreferences) {
        platform::sim::SimOptions options;
        options.resourcesFolder = std::filesystem::path(__FILE__).parent_path().parent_path() / "resources";
        sim = platform::sim::makeSimulatedPlatform(std::move(options));
        AppDelegate::initializeClass(*sim);
        app = std::make_shared<AppDelegate>(*sim);
        buildMainInterface(*app);
        if (launch == Whole) {
            app->applicationDidFinishLaunching();
            return;
        }
        app->resetConsole();
        app->setUpController();
        app->observeSessionAndRunningApplications();
        app->setUpStatusItem();
        app->loadPrefsFromDefaults(app.get());
        app->reactToPrefsChange(app.get());
        app->setupButtonObservers();
    }
    ~LaunchedController() {
        app.reset();
        sim.reset();
    }

    std::unique_ptr<platform::sim::SimPlatform> sim;
    std::shared_ptr<AppDelegate> app;
};
