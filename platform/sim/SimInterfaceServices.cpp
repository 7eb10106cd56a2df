/*
 * Installs the shared interface services with a FixedTextMeasurer, passing the options on
 * unchanged and returning installInterfaceServices' result.
 */
#include "platform/sim/SimInterfaceServices.h"

#include "platform/sim/FixedTextMeasurer.h"

namespace platform::sim {

bool installSimulatedInterfaceServices(Platform& platform, ui::InterfaceOptions options) {
    return ui::installInterfaceServices(platform, std::make_unique<FixedTextMeasurer>(), std::move(options));
}

}  // namespace platform::sim
