#pragma once

// The program's launch, the same for main(), the test fixtures, the
// benchmarks and the fuzz targets. A caller that needs to look in between
// stops after a step and may go on from there later; the steps themselves are
// written once, in app/Launch.cpp.

#include <memory>

#include "platform/Platform.h"

class AppDelegate;
class ControllerParts;

// The launch's steps in their order; each includes those before it.
enum class LaunchStep {
    // The class set-up, the controller and its main interface, nothing launched.
    Created,
    // The controller's objects, popovers, localized texts and status item (a
    // launch that finds the previous version's preferences hands over to the
    // converter here and runs no later step).
    ControllerSetUp,
    // Folders, lid, companion, system observers, pictures, statistics, battery, reachability.
    SystemObserved,
    // Preference views, icons, the stored lists, hotkeys and scripting.
    ListsLoaded,
    // The controls take the stored preferences.
    PreferencesLoaded,
    // The controls' follow-ups, the observers of the checkboxes, the windows.
    Finished,
};

// Builds the controller on this platform and launches it up to and including
// `stopAfter`; AppDelegate::applicationDidFinishLaunching goes on from there.
std::shared_ptr<AppDelegate> launchApplication(platform::Platform& platform,
                                               LaunchStep stopAfter = LaunchStep::Finished);

// Goes on with a launch that stopped after `doneThrough`, up to and including `stopAfter`.
void continueLaunch(AppDelegate& controller, LaunchStep doneThrough, LaunchStep stopAfter = LaunchStep::Finished);

// The launched controller as its areas reach it, for a caller that sees only this header.
ControllerParts& controllerParts(AppDelegate& controller);
