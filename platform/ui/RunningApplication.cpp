/*
 * Forwards activation and termination requests to the owning workspace, refusing both when none is
 * attached or the application is already terminated.
 */
#include "platform/ui/RunningApplication.h"

#include "platform/ui/Workspace.h"

namespace platform::ui {

bool RunningApplication::activate(uint32_t options) {
    if (workspace_ == nullptr || terminated_) {
        return false;
    }
    // The options are recorded even if the workspace then refuses.
    lastOptions_ = options;
    return workspace_->activate(*this);
}

bool RunningApplication::terminate() {
    if (workspace_ == nullptr || terminated_) {
        return false;
    }
    return workspace_->applicationTerminated(processIdentifier());
}

}  // namespace platform::ui
