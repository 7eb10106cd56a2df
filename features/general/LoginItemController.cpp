/*
 * Keeps the helper's path, fixed at construction from the program's path, and passes each query or
 * change for it to the login items, answering false without them.
 */
#include "features/general/LoginItemController.h"

#include "platform/system/LoginItems.h"

LoginItemController::LoginItemController(platform::system::LoginItems* items, const std::filesystem::path& program)
    : items_(items), helper_(helperPathFor(program)) {}

std::filesystem::path LoginItemController::helperPathFor(const std::filesystem::path& program) {
    // For example /opt/k/bin/korvane gives /opt/k/bin/libexec/korvane-login-helper.
    return program.parent_path() / "libexec" / "korvane-login-helper";
}

bool LoginItemController::startsAtLogin() const { return items_ && items_->isRegistered(helper_); }

bool LoginItemController::setStartsAtLogin(bool starts) { return items_ && items_->setRegistered(helper_, starts); }
