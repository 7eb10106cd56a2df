#include <string>

#include "features/low_battery/LowBattery.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"

namespace {

// The rule's help topic; the threshold label is given room for its longest
// wording, so the row keeps its width as the slider moves.
constexpr std::int64_t kLowBatteryHelpTopic = 9;
constexpr double kThresholdLabelWidth = 230.0;

}  // namespace

// The rule with its threshold and question under it, then what the adapter
// changes. The rule's box is retitled as the threshold passes 100
// (thresholdChanged), so it is as wide as its longer title.
PaneRows LowBattery::paneRows() const {
    const platform::StringsTable& strings = *platform_.strings;
    const std::vector<std::string> ruleTitles{strings.localized("pref_sess_nt_end_if_chrg"),
                                              platform::format("%@ ", {strings.localized("pref_sess_nt_end_when")})};
    return {
        PaneRow{.controls = {{.view = controls.endOnLowBattery, .widest = ruleTitles}},
                .helpTopic = kLowBatteryHelpTopic},
        PaneRow{.caption = "pref_batt_threshold_caption",
                .controls = {{.view = controls.threshold}, {.view = controls.thresholdLabel, .width = kThresholdLabelWidth}}}
            .pushedIn(),
        PaneRow::checkbox(askFirst).pushedIn(),
        PaneRow::checkbox(ignoreOnAdapter),
        PaneRow::checkbox(restartOnAdapter),
    };
}
