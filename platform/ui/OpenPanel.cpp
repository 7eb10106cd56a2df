/*
 * Checks the paths a chooser hands in against the panel's rules and passes them to the save
 * panel's path handling only when every path passes. A path that exists is classed by the file
 * system. A missing path is classed by the panel's settings.
 */
#include "platform/ui/OpenPanel.h"

#include <filesystem>
#include <system_error>

namespace platform::ui {

bool OpenPanel::isFolder(const std::string& path) const {
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing; such a path
    // reports as not existing.
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status)) {
        return std::filesystem::is_directory(status);
    }
    return chooseDirectories_ && !chooseFiles_;
}

bool OpenPanel::choose(std::vector<std::string> paths) {
    if (!isUp() || paths.empty() || (paths.size() > 1 && !multiple_)) {
        return false;
    }
    // One refused path refuses the whole list. For example, a file among folders while only
    // folders are allowed returns false before anything is stored.
    for (const std::string& path : paths) {
        if (path.empty()) {
            return false;
        }
        const bool folder = isFolder(path);
        // The allowed-type check applies only to files; folders are never filtered by type.
        if ((folder && !chooseDirectories_) || (!folder && !chooseFiles_) || (!folder && !hasAllowedType(path))) {
            return false;
        }
    }
    return SavePanel::choosePaths(std::move(paths));
}

}  // namespace platform::ui
