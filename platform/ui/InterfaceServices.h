#pragma once

#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TextMeasurer.h"

namespace platform {
struct Platform;
}

namespace platform::ui {

struct InterfaceOptions {
    ApplicationIdentity identity;
    SystemVersion systemVersion;
};

// Makes the interface services of the bundle (screens, workspace, application,
// user notifications, sounds, hotkeys) over its foundation services, which
// must exist already (clock, log, run loop, the three centres, defaults), and
// installs the given text measurer. Answers false, changing nothing, when a
// foundation service is missing.
bool installInterfaceServices(Platform& platform, std::unique_ptr<TextMeasurer> measurer,
                              InterfaceOptions options = {});

}  // namespace platform::ui
