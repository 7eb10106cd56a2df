/*
 * Builds the ordered list of folders to search for shared data. The user's data folder comes
 * first, taken as the parent of the application support folder. Then come the absolute entries of
 * the colon-separated XDG_DATA_DIRS, or its usual default when the variable is unset, empty or the
 * lookup is null.
 */
#include "platform/foundation/DataFolders.h"

#include <algorithm>
#include <string>

namespace platform::files {

std::vector<std::filesystem::path> dataFolders(const EnvironmentLookup& env) {
    std::vector<std::filesystem::path> folders;
    // Our own support folder lies right below the user's data folder.
    if (const auto ours = applicationSupportFolder(env); !ours.empty()) folders.push_back(ours.parent_path());
    // A null lookup behaves like an unset variable and falls to the default list.
    std::string shared = env ? env("XDG_DATA_DIRS").value_or("") : std::string();
    if (shared.empty()) shared = "/usr/local/share:/usr/share";
    // The loop runs while start <= size so that a trailing empty entry is also seen: "/a::/b"
    // yields "/a", "" and "/b". The empty one is not absolute and is dropped. After the last
    // entry, start becomes size + 1 and the loop ends.
    for (std::size_t start = 0; start <= shared.size();) {
        const std::size_t end = std::min(shared.find(':', start), shared.size());
        if (const std::filesystem::path folder(shared.substr(start, end - start)); folder.is_absolute()) {
            folders.push_back(folder);
        }
        start = end + 1;
    }
    return folders;
}

}  // namespace platform::files
