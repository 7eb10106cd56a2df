#pragma once

#include "platform/ui/SavePanel.h"

namespace platform::ui {

// A panel that asks the user to choose files or folders.
class OpenPanel : public SavePanel {
public:
    using SavePanel::SavePanel;

    bool canChooseFiles() const { return chooseFiles_; }
    void setCanChooseFiles(bool can) { chooseFiles_ = can; }
    bool canChooseDirectories() const { return chooseDirectories_; }
    void setCanChooseDirectories(bool can) { chooseDirectories_ = can; }
    bool allowsMultipleSelection() const { return multiple_; }
    void setAllowsMultipleSelection(bool allows) { multiple_ = allows; }
    bool resolvesAliases() const { return resolvesAliases_; }
    void setResolvesAliases(bool resolves) { resolvesAliases_ = resolves; }

    // Refused (false) for several paths without multiple selection, a folder
    // when folders cannot be chosen, a file when files cannot be, or a file of
    // a type not allowed. Folders come as choosers name them, without a
    // closing "/".
    bool choose(std::vector<std::string> paths) override;

private:
    // What the file system says the path is. A chooser hands only what the
    // panel lets a person choose: a path not (or no longer) there is taken as
    // a folder when the panel chooses only folders.
    bool isFolder(const std::string& path) const;

    bool chooseFiles_ = true;
    bool chooseDirectories_ = false;
    bool multiple_ = false;
    bool resolvesAliases_ = true;
};

}  // namespace platform::ui
