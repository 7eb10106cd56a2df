/*
 * Finds the folder where the user's removable media appear below a given root. The user name comes
 * from the environment and is checked before it is joined into a path.
 */
#include "platform/host/HostVolumesFolder.h"

#include <optional>
#include <string>

#include "platform/host/SmallFiles.h"

namespace platform::host {

namespace {

std::optional<std::string> userName(const files::EnvironmentLookup& env) {
    for (const char* variable : {"USER", "LOGNAME"}) {
        const auto name = env(variable);
        // A name that is empty, ".", "..", or holds a slash would not name a single folder below
        // /media, so it is passed over and LOGNAME is tried next.
        if (name && !name->empty() && *name != "." && *name != ".." && name->find('/') == std::string::npos) {
            return name;
        }
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path removableMediaFolder(const files::EnvironmentLookup& env, const std::filesystem::path& root) {
    if (const auto user = userName(env)) {
        // With USER=ann and root "/", /media/ann is tried first and then /run/media/ann. If
        // neither folder exists, /media itself is answered.
        for (const char* parent : {"/media/", "/run/media/"}) {
            auto folder = under(root, parent + *user);
            if (files::isDirectory(folder)) {
                return folder;
            }
        }
    }
    return under(root, "/media");
}

}  // namespace platform::host
