#include "features/closed_display/ClosedDisplay.h"

// The warning tone while the display is closed, set apart under its heading:
// whether it plays, then how often and how loud.
PaneRows ClosedDisplay::paneRows() const {
    return {
        PaneRow{.caption = "pref_cdm_heading"}.apart(),
        PaneRow::checkbox(playTone),
        PaneRow::checkboxWithAmount(repeatTone, controls.repeatInterval).pushedIn(),
        PaneRow::checkboxWithAmount(adjustVolume, controls.toneVolume).pushedIn(),
    };
}
