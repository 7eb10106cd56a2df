/*
 * Picks, in order of preference, the first answering inhibitor that blocks suspend and the first
 * that keeps the display on; either stays empty when none answers.
 */
#include "platform/host/power/DesktopInhibitors.h"

namespace platform::host {

DesktopInhibitors DesktopInhibitors::find(dbus::BusConnections& bus) {
    DesktopInhibitors found;
    // The break keeps only the first candidate that answers, so the session manager wins over
    // KDE's power manager.
    for (auto candidate : {CookieInhibitor::gnomeSessionManager(4), CookieInhibitor::kdePowerManagement()}) {
        if (candidate.answers(bus)) {
            found.suspend = candidate;
            break;
        }
    }
    for (auto candidate : {CookieInhibitor::screenSaver(), CookieInhibitor::gnomeSessionManager(8)}) {
        if (candidate.answers(bus)) {
            found.display = candidate;
            break;
        }
    }
    return found;
}

}  // namespace platform::host
