#pragma once

// A controller on the simulated host, launched whole as the program launches
// it, for benchmarks of what it does once running. The store is a returning
// user's: the welcome window was dismissed on an earlier run.

#include <filesystem>
#include <memory>

#include "app/ControllerParts.h"
#include "app/Launch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/SimPlatform.h"
#include "platform/ui/Window.h"

struct LaunchedController {
    LaunchedController() {
        platform::sim::SimOptions options;
        options.resourcesFolder = std::filesystem::path(__FILE__).parent_path().parent_path() / "resources";
        sim = platform::sim::makeSimulatedPlatform(std::move(options));
        sim->defaults->setObject("Show Welcome Window", 0);
        app = launchApplication(*sim);
    }
    ~LaunchedController() {
        app.reset();
        sim.reset();
    }

    std::unique_ptr<platform::sim::SimPlatform> sim;
    // The controller's parts, as its areas reach each other.
    ControllerParts& parts() const { return controllerParts(*app); }

    std::shared_ptr<AppDelegate> app;
};
