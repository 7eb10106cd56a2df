/*
 * Builds the interface services on top of a Platform whose foundation services already exist, and
 * stores them in it. Returns false without creating anything when a needed service or the measurer
 * is missing.
 */
#include "platform/ui/InterfaceServices.h"

#include "platform/Platform.h"
#include "platform/foundation/Log.h"

namespace platform::ui {

bool installInterfaceServices(Platform& platform, std::unique_ptr<TextMeasurer> measurer, InterfaceOptions options) {
    // All checks run before any service is made, so a failure leaves the platform untouched; it is
    // logged only when the log itself exists.
    if (!platform.clock || !platform.log || !platform.runLoop || !platform.localCenter || !platform.distributedCenter ||
        !platform.workspaceCenter || !platform.defaults || !measurer) {
        if (platform.log) {
            platform.log->write("The interface services could not be set up: a foundation service is missing");
        }
        return false;
    }
    platform.screens = std::make_unique<Screens>(*platform.localCenter);
    platform.workspace = std::make_unique<Workspace>(*platform.workspaceCenter, *platform.log);
    // Application holds the workspace and screens by reference, so those two are made first.
    platform.application = std::make_unique<Application>(
        Application::Services{*platform.runLoop, *platform.localCenter, *platform.distributedCenter,
                              *platform.workspace, *platform.screens, *platform.log},
        std::move(options.identity), options.systemVersion);
    platform.userNotifications = std::make_unique<UserNotificationCenter>(*platform.application, *platform.clock);
    platform.sounds = std::make_unique<SoundPlayer>(platform.resourcesFolder, *platform.log);
    platform.hotkeys = std::make_unique<HotkeyBinder>(*platform.defaults);
    platform.textMeasurer = std::move(measurer);
    return true;
}

}  // namespace platform::ui
