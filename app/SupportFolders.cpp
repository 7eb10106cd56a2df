// The application-support folders: the companion's process folder (only when
// the companion is installed) and the folder of the user's sounds.

#include "app/ControllerParts.h"
#include "app/CompanionControl.h"
#include "app/DebugTrace.h"
#include "interface/debug/DebugScope.h"
#include "platform/foundation/Files.h"

namespace {
constexpr const char* kCompanionBundleIdentifier = "com.qz.Korvane-Vuvuzodo";
}

void CompanionControl::createRequiredDirectories() {
    DebugScope scope(*app_.debugConsole_, "createRequiredDirectories", DebugExit::EndPrefix);
    const auto& support = app_.platform().applicationSupportFolder;
    if (support.empty()) {
        return;
    }
    // Each folder is attempted: the sounds folder does not depend on the companion's.
    if (checkForKorvaneVuvuzodo()) {
        platform::files::createDirectories(support / "Processes");
    }
    platform::files::createDirectories(support / "Sounds");
}

bool CompanionControl::checkForKorvaneVuvuzodo() {
    app_.trace().debugCalled("checkForKorvaneVuvuzodo");
    return app_.platform().workspace &&
           app_.platform().workspace->urlForApplicationWithBundleIdentifier(kCompanionBundleIdentifier).has_value();
}
