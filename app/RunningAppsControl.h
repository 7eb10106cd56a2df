#pragma once

#include <string>
#include <utility>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"
#include "platform/ui/RunningApplication.h"

class ControllerParts;

// The running-application lists, pickers and the sessions that wait on an application. Main thread only.
class RunningAppsControl {
public:
    explicit RunningAppsControl(ControllerParts& app) : app_(app) {}

    // --- app/RunningAppsLink.cpp: the running-application lists and pickers (features/running_apps/) -
    void maintainRunningAppsAndProcesses(platform::Object* sender);
    std::pair<std::string, platform::Ref<platform::graphics::Image>> getAppNameAndIcon(
        const platform::ui::RunningApplication& application) const;
    void changePredicate(platform::Object* sender);
    void refreshAppSearch();
    void selectRunningApp(platform::Object* sender);
    void runChecksForAppBasedSessions();
    void appQuitOrLaunched();
    void appSwitchedFocus();
    void setBoolsForAppAndProcessMonitoring();
    bool appFocusMonitoringIsNeeded() const;

private:
    ControllerParts& app_;
};
