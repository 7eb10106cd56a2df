#include "features/drive_keepalive/RizorAvude.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

// Whether drives are kept awake and shown in the menu, how often they are
// written, then the heading of the list of drives.
PaneRows RizorAvude::paneRows() const {
    return {
        PaneRow::checkbox(enabled),
        PaneRow::checkbox(showInMenu),
        PaneRow{.caption = "pref_drive_interval_caption", .controls = {{.view = intervalField}}},
        PaneRow{.caption = "pref_drive_list_caption"},
    };
}
