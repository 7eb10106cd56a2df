#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class Application;

// Answers of a file panel.
namespace PanelResponse {
inline constexpr int64_t Cancel = 0;
inline constexpr int64_t OK = 1;
}  // namespace PanelResponse

// A panel that asks the user where to save a file. Answered modally or as a
// sheet; the user's paths are choose (OK with the chosen paths) and cancel.
class SavePanel : public Object {
public:
    explicit SavePanel(Application& application);

    // What the chooser's window is titled: what the person is to choose.
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }
    const std::string& directory() const { return directory_; }
    void setDirectory(std::string directory) { directory_ = std::move(directory); }
    const std::string& nameFieldStringValue() const { return name_; }
    void setNameFieldStringValue(std::string name) { name_ = std::move(name); }
    bool canCreateDirectories() const { return canCreateDirectories_; }
    void setCanCreateDirectories(bool can) { canCreateDirectories_ = can; }
    // File types (extensions) that may be chosen; empty allows all.
    const std::vector<std::string>& allowedFileTypes() const { return fileTypes_; }
    void setAllowedFileTypes(std::vector<std::string> types) { fileTypes_ = std::move(types); }
    // What the chooser calls the allowed types ("Sound files").
    const std::string& allowedFileTypesName() const { return fileTypesName_; }
    void setAllowedFileTypesName(std::string name) { fileTypesName_ = std::move(name); }

    // The chosen path(s) of the last OK.
    const std::vector<std::string>& urls() const { return urls_; }
    std::string url() const { return urls_.empty() ? std::string() : urls_.front(); }

    const Ref<Window>& window() const { return window_; }
    int64_t runModal();
    bool beginSheetModal(const Ref<Window>& parent, std::function<void(int64_t response)> completion = {});
    bool isUp() const { return up_; }
    bool isSheet() const { return up_ && sheet_; }

    // The user's paths. choose: OK with the paths (for a save panel, the one
    // path to save at); false when the panel is not up or the paths are not
    // allowed. cancel: Cancel.
    virtual bool choose(std::vector<std::string> paths);
    bool cancel();

protected:
    bool hasAllowedType(const std::string& path) const;
    // Ends the panel with OK and the paths (already checked).
    bool choosePaths(std::vector<std::string> paths);

private:
    void respond(int64_t response);

    Application& app_;
    std::string title_;
    std::string message_;
    std::string prompt_;
    std::string directory_;
    std::string name_;
    bool canCreateDirectories_ = true;
    std::vector<std::string> fileTypes_;
    std::string fileTypesName_;
    std::vector<std::string> urls_;
    Ref<Window> window_;
    bool up_ = false;
    bool sheet_ = false;
    std::optional<int64_t> pending_;
};

}  // namespace platform::ui
