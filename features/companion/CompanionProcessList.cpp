// The companion's process list: the names of processes it sees running, one a
// line, read as extra running processes. The file comes from another program,
// so it is read with a size limit and its names are only ever compared.

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "features/companion/CompanionFolder.h"
#include "features/companion/ProcessListText.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/Platform.h"

namespace {

// Far more than a list of process names needs; a larger file is not read.
constexpr std::size_t kProcessListLimit = 1024 * 1024;

}  // namespace

std::filesystem::path CompanionFolder::processListFile() const {
    return platform_.applicationSupportFolder / "Processes" / "ProcessList.txt";
}

std::vector<std::string> CompanionFolder::processNames(std::string& lastAppToQuit) {
    const std::filesystem::path listFile = processListFile();
    const auto bytes = platform::files::readFile(listFile, kProcessListLimit);
    if (!bytes) {
        if (platform::files::exists(listFile)) {
            platform_.log->writeOnce("companion.list", "The companion's process list cannot be read or is too large");
        }
        return {};
    }
    std::vector<std::string> names = processNamesOfList(*bytes);

    if (!lastAppToQuit.empty() && std::find(names.begin(), names.end(), lastAppToQuit) != names.end()) {
        std::erase(names, lastAppToQuit);
        std::string remaining;
        for (const std::string& name : names) {
            if (!name.empty()) {
                remaining += name + "\n";
            }
        }
        // The companion rewrites the file as it pleases: a plain write, as it does.
        std::ofstream(listFile, std::ios::binary | std::ios::trunc) << remaining;
        lastAppToQuit.clear();
    }
    return names;
}
