// The application-support folders: the companion's process folder (only when
// the companion is installed) and the folder of the user's sounds.

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"
#include "platform/foundation/Files.h"

namespace {
constexpr const char* kCompanionBundleIdentifier = "com.qz.Korvane-Vuvuzodo";
}

void AppDelegate::createRequiredDirectories() {
    DebugScope scope(*debugConsole_, "createRequiredDirectories", DebugExit::EndPrefix);
    const auto& support = platform_.applicationSupportFolder;
    if (support.empty()) {
        return;
    }
    // Each folder is attempted: the sounds folder does not depend on the companion's.
    if (checkForKorvaneVuvuzodo()) {
        platform::files::createDirectories(support / "Processes");
    }
    platform::files::createDirectories(support / "Sounds");
}

bool AppDelegate::checkForKorvaneVuvuzodo() {
    debugCalled("checkForKorvaneVuvuzodo");
    return platform_.workspace &&
           platform_.workspace->urlForApplicationWithBundleIdentifier(kCompanionBundleIdentifier).has_value();
}
