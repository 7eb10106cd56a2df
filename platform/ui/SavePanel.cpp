/*
 * Runs a save panel either as an application-modal session or as a sheet on a parent window, and
 * ends it when choose or cancel reach respond. up_ keeps the panel from being shown twice. sheet_
 * picks how respond ends it: endSheet for a sheet, stopModal when the panel owns the current modal
 * session, and otherwise a pending answer that runModal reads instead of starting a session. The
 * sheet's completion clears both flags before it calls the caller's completion.
 */
#include "platform/ui/SavePanel.h"

#include <algorithm>

#include "platform/ui/Application.h"

namespace platform::ui {

SavePanel::SavePanel(Application& application)
    : app_(application), window_(std::make_shared<Window>(application, graphics::Rect{0, 0, 640, 420})) {}

int64_t SavePanel::runModal() {
    if (up_) {
        return PanelResponse::Cancel;
    }
    // Holds a strong reference for the whole modal run in case callers drop theirs while the loop
    // is running.
    const auto keep = weak_from_this().lock();
    up_ = true;
    sheet_ = false;
    pending_.reset();
    app_.present(*this);
    // An answer given during present, before any session of this panel exists, lands in pending_,
    // so the modal loop is skipped.
    const int64_t response = pending_ ? *pending_ : app_.runModal(window_, this);
    pending_.reset();
    up_ = false;
    announceInterfaceChange();
    return response;
}

bool SavePanel::beginSheetModal(const Ref<Window>& parent, std::function<void(int64_t)> completion) {
    if (up_ || !parent) {
        return false;
    }
    const auto self = weak_from_this().lock();
    const bool attached =
        parent->beginSheet(window_, [this, self, completion = std::move(completion)](int64_t response) {
            up_ = false;
            sheet_ = false;
            announceInterfaceChange();
            if (completion) {
                completion(response);
            }
        });
    if (!attached) {
        return false;
    }
    up_ = true;
    sheet_ = true;
    app_.present(*this);
    return true;
}

void SavePanel::respond(int64_t response) {
    if (sheet_) {
        app_.endSheet(*window_, response);
        return;
    }
    const auto* session = app_.currentModalSession();
    if (session == nullptr || session->owner != this) {
        pending_ = response;
    } else {
        app_.stopModal(response);
    }
}

bool SavePanel::hasAllowedType(const std::string& path) const {
    if (fileTypes_.empty()) {
        return true;
    }
    const auto dot = path.find_last_of('.');
    // A dot followed by a slash belongs to a directory name: "a.d/file" has no extension, while
    // "song.mp3" gives "mp3". The extension is compared exactly, case included.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) {
        return false;
    }
    const std::string extension = path.substr(dot + 1);
    return std::find(fileTypes_.begin(), fileTypes_.end(), extension) != fileTypes_.end();
}

bool SavePanel::choose(std::vector<std::string> paths) {
    // A save panel takes exactly one non-empty path of an allowed type.
    if (!up_ || paths.size() != 1 || paths.front().empty() || !hasAllowedType(paths.front())) {
        return false;
    }
    return choosePaths(std::move(paths));
}

bool SavePanel::choosePaths(std::vector<std::string> paths) {
    urls_ = std::move(paths);
    respond(PanelResponse::OK);
    return true;
}

bool SavePanel::cancel() {
    if (!up_) {
        return false;
    }
    respond(PanelResponse::Cancel);
    return true;
}

}  // namespace platform::ui
