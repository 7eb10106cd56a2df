/*
 * The opener captures the runner by reference, so the runner must outlive every copy of the
 * opener.
 */
#include "platform/host/opener/DesktopOpener.h"

#include <filesystem>
#include <string>

#include "platform/foundation/Process.h"

namespace platform::host {

ui::Workspace::Opener desktopOpener(ProcessRunner& processes) {
    return [&processes](const ui::Workspace::OpenRequest& request) {
        std::string target = request.target;
        if (request.kind == ui::Workspace::OpenRequest::Kind::Reveal) {
            target = std::filesystem::path(target).parent_path().string();
        }
        // A Reveal of a bare name has an empty parent and fails here, as does a target that
        // xdg-open could read as an option.
        if (target.empty() || target.front() == '-') return false;
        return processes.launchDetached({"xdg-open", target});
    };
}

}  // namespace platform::host
