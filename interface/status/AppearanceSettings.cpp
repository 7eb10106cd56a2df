// The Appearance pane's controls bound to the settings the status item and
// its menu read, and the repair of stored pop-up positions at load.

#include <utility>

#include "app/AppDelegate.h"
#include "app/StoredPosition.h"
#include "platform/foundation/Log.h"

namespace ui = platform::ui;

void StatusMenu::bindAppearanceControls() {
    for (auto [popUp, setting] : {std::pair{&pAppr_IconStyle, &iconStyle}, std::pair{&pAppr_StatusTitleFormat, &titleFormat},
                                  std::pair{&pAppr_statusTitleFontSz, &titleFontSize}}) {
        appearanceBindings_.push_back(ui::bindSelectedIndex(*popUp, *setting));
    }
    for (auto [box, setting] : {std::pair{&pAppr_Use24Clock, &use24HourClock},
                                std::pair{&pAppr_LowIconOpac, &lowerIconOpacity},
                                std::pair{&pAppr_StatusItemPad, &managePadding}, std::pair{&pAppr_ShowTimeBar, &showTime},
                                std::pair{&pAppr_ShowSessDetails, &showDetails},
                                std::pair{&pAppr_StatusTitleInclSecs, &showSeconds}}) {
        appearanceBindings_.push_back(ui::bindCheckbox(*box, *setting));
    }
    appearanceBindings_.push_back(ui::bindWholeNumber(pAppr_StatusItemPadSldr, padding));
}

void StatusMenu::repairStoredChoices() {
    for (auto [popUp, setting] : {std::pair{&pAppr_IconStyle, &iconStyle}, std::pair{&pAppr_StatusTitleFormat, &titleFormat},
                                  std::pair{&pAppr_statusTitleFontSz, &titleFontSize}}) {
        repairStoredPosition(*popUp, *setting, *platform_.defaults, *platform_.log, EmptyChoice::FirstItem);
    }
}
