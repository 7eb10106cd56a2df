#include "platform/ui/OpenPanel.h"

namespace platform::ui {

bool OpenPanel::choose(std::vector<std::string> paths) {
    if (!isUp() || paths.empty() || (paths.size() > 1 && !multiple_)) {
        return false;
    }
    for (const std::string& path : paths) {
        const bool folder = path.ends_with('/');
        if (path.empty() || (folder && !chooseDirectories_) || (!folder && !chooseFiles_) ||
            (!folder && !hasAllowedType(path))) {
            return false;
        }
    }
    return SavePanel::choosePaths(std::move(paths));
}

}  // namespace platform::ui
