// On a computer without a battery the low-battery rule is switched off for good:
// its preferences are zeroed and its controls hidden and unticked.

#include <array>

#include "app/AppDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

void AppDelegate::disableBatteryFunctions() {
    platform_.log->write("Disabling battery functions - none detected");
    for (platform::ui::View* view : std::array<platform::ui::View*, 4>{
             powerStckVw.get(), powerBattStckVwLbl.get(), powerAdptrStckVwLbl.get(), qp_EndSssnLwBttry.get()}) {
        if (view) {
            view->setHidden(true);
        }
    }
    for (const auto* box : {&pBatt_AskToEnd, &pBatt_EndLowBatt, &pBatt_IgnoreOnAC, &pBatt_RestartSessOnAC,
                            &qp_EndSssnLwBttry}) {
        if (*box) {
            (*box)->setState(platform::ui::ControlState::Off);
        }
    }
    // Last, since unticking the rule saves the controls through its observer.
    if (defaults) {
        for (const char* key : {"End Session On Low Battery", "Low Battery Percent", "Ignore Battery on AC",
                                "Restart DD Session on AC Reconnect", "Always Ask to End For Low Battery"}) {
            defaults->setInteger(key, 0);
        }
    }
}
