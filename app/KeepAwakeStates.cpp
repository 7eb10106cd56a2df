/*
 * Builds the session notice's line of three states from flags, either passed in or read from the
 * general, screen saver and closed-display preferences. Each flag picks one of two localized
 * words, and the six texts fill one format in a fixed order.
 */
#include "app/KeepAwakeStates.h"

#include "app/ControllerParts.h"
#include "features/general/GeneralPreferences.h"
#include "core/ControlReads.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/screen_saver/ScreenSaver.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"

std::string keepAwakeStatesLine(const platform::StringsTable& strings, bool displaySleepAllowed,
                                bool screenSaverAllowed, bool closedDisplayModeOn) {
    const auto word = [&strings](bool allowed) {
        return strings.localized(allowed ? "notif_state_allowed" : "notif_state_prevented");
    };
    return platform::format("%@ %@ | %@ %@ | %@ %@",
                            {strings.localized("notif_disp_sleep_state"), word(displaySleepAllowed),
                             strings.localized("notif_scrn_svr_state"), word(screenSaverAllowed),
                             strings.localized("notif_cdm_state"), word(closedDisplayModeOn)});
}

std::string preferenceStatesLine(const ControllerParts& app) {
    // The closed-display flag is the inverse of the stored allowSleep: when sleep is not allowed
    // on a closed lid, the mode counts as on.
    return keepAwakeStatesLine(*app.platform().strings, app.general().allowDisplaySleep.get(),
                               app.screenSaver().allowed.get(), !app.closedDisplay().allowSleep.get());
}
