// The Appearance pane's controls bound to the settings the status item and
// its menu read, the controls that depend on those settings, the reactions of
// the item and the menu to them, and the repair of stored pop-up positions at
// load.

#include <cstdint>
#include <utility>

#include "core/StoredPosition.h"
#include "features/general/GeneralPreferences.h"
#include "interface/status/StatusMenu.h"
#include "interface/status/StatusMenuSession.h"
#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/ui/EnableIfPresent.h"

namespace ui = platform::ui;

void StatusMenu::bindAppearanceControls() {
    if (pAppr_IconStyle) {
        // Marked before the binding stores the choice, so that the setting's
        // observer leaves the custom style to the action.
        pAppr_IconStyle->addValueObserver([this](ui::Control&) { iconStyleChosenInPopUp_ = true; });
        pAppr_IconStyle->setAction([this](platform::Object* sender) { iconStyleChosen(sender); }, "updateStatusIcon:");
    }
    for (auto [popUp, setting] : {std::pair{&pAppr_IconStyle, &iconStyle}, std::pair{&pAppr_StatusTitleFormat, &titleFormat},
                                  std::pair{&pAppr_statusTitleFontSz, &titleFontSize}}) {
        appearanceBindings_.push_back(ui::bindSelectedIndex(*popUp, *setting));
    }
    appearanceBindings_.push_back(ui::bindWholeNumber(pAppr_StatusItemPadSldr, padding));
}

void StatusMenu::repairStoredChoices() {
    for (auto [popUp, setting] : {std::pair{&pAppr_IconStyle, &iconStyle}, std::pair{&pAppr_StatusTitleFormat, &titleFormat},
                                  std::pair{&pAppr_statusTitleFontSz, &titleFontSize}}) {
        repairStoredPosition(*popUp, *setting, *platform_.defaults, *platform_.log, EmptyChoice::FirstItem);
    }
}

void StatusMenu::followSettings() {
    showTime.observe([this](const bool&, const bool&) {
        enableTitleOptions();
        enablePaddingOptions();
        updateStatusMenu();
        updateStatusIcon(nullptr);
    });
    managePadding.observe([this](const bool&, const bool&) {
        enablePaddingOptions();
        setStatusBarItemLength(nullptr);
    });
    // A changed title form shows at the running count's next second.
    for (platform::Setting<bool>* titleForm : {&showSeconds, &use24HourClock, &showTime}) {
        titleForm->observe([this](const bool&, const bool&) { session_.planSessionTick(true); });
    }
    titleFormat.observe([this](const std::int64_t&, const std::int64_t&) { session_.planSessionTick(true); });
    titleFontSize.observe([this](const std::int64_t&, const std::int64_t&) { updateStatusItemFontSize(); });
    // Each step of a drag of the slider: the label and the item's length follow.
    padding.observe([this](const std::int64_t&, const std::int64_t&) { setStatusBarItemLength(nullptr); });
    iconStyle.observe([this](const std::int64_t&, const std::int64_t&) {
        if (redrawingIcon_ || (iconStyleChosenInPopUp_ && customIconStyleSelected())) {
            return;
        }
        updateStatusIcon(nullptr);
    });
    clickSettingObservation_ = features_.general.statusItemClick.observe(
        [this](const std::int64_t&, const std::int64_t&) { applyStatusItemClickSetting(); });
    followQuickPreferences();
}

void StatusMenu::enableTitleOptions() {
    const bool timeShown = showTime.get();
    // Where the panel draws the time into the icon, the letters fill the square.
    ui::enableIfPresent(pAppr_statusTitleFontSz, timeShown && !panelDrawsTitleInPicture());
    ui::enableIfPresent(pAppr_StatusTitleFormat, timeShown);
    ui::enableIfPresent(pAppr_Use24Clock, timeShown);
    ui::enableIfPresent(pAppr_StatusTitleInclSecs, timeShown);
}

void StatusMenu::enablePaddingOptions() {
    const bool paddingPossible = !showTime.get();
    ui::enableIfPresent(pAppr_StatusItemPad, paddingPossible);
    if (!paddingPossible) {
        managePadding.set(false);
    }
    ui::enableIfPresent(pAppr_StatusItemPadSldr, managePadding.get());
    if (pAppr_StatusItemPadSldrLbl) {
        pAppr_StatusItemPadSldrLbl->setHidden(!pAppr_StatusItemPad || !pAppr_StatusItemPad->isEnabled());
    }
}
