#pragma once

#include <cstdint>

#include "app/ControllerParts.h"
#include "app/Launch.h"
#include "platform/foundation/Object.h"

class KorvPrefsConverter;

// The application controller: one object for the whole run, making the
// controller's parts (app/ControllerParts.h) and running the launch and the
// shut-down. Each area's operations live in a class of their own. Main thread only.
class AppDelegate : public ControllerParts {
public:
    explicit AppDelegate(platform::Platform& platform);
    ~AppDelegate() override;

    // --- app/ControllerSetup.cpp: the owned objects and launch values ------
    void setUpController();

    // --- app/PreferenceDefaults.cpp: the class set-up ----------------------------
    // Once per process, before the first controller exists: applies the Dock
    // policy from the stored "Hide Dock Icon" (read before anything is
    // registered, so a first launch shows the Dock icon), then registers the
    // defaults of the preference keys.
    static void initializeClass(platform::Platform& platform);

    // --- app/Launch.cpp: the launch sequence and what it installs -------------
    // The steps after `doneThrough` up to and including `stopAfter` (app/Launch.h).
    void applicationDidFinishLaunching(LaunchStep stopAfter = LaunchStep::Finished,
                                       LaunchStep doneThrough = LaunchStep::Created);
    // The power-source callback: closed-display decision, power inputs of the
    // triggers, then the trigger and low-battery checks.
    void handlePowerSourceChange();

    // --- app/Shutdown.cpp: the shut-down sequence -------------------------------
    void applicationWillTerminate();

    // --- Launch and shut-down ---------------------------------------------------
    bool launchedForMigration = false;  // the previous version's preferences were found: nothing else ran
    platform::Ref<KorvPrefsConverter> prefsConverter;  // owns the rest of a launch that found them
    uint64_t powerSourceObservation = 0;  // the power-source callback, installed only with a battery
};
