#pragma once

#include "platform/ui/InterfaceServices.h"

namespace platform {
struct Platform;
}

namespace platform::sim {

// The interface services with the fixed text metric of the simulated host.
// False when a foundation service they need is missing (see
// ui::installInterfaceServices).
bool installSimulatedInterfaceServices(Platform& platform, ui::InterfaceOptions options = {});

}  // namespace platform::sim
