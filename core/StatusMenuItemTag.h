#pragma once

#include <cstdint>

#include "platform/ui/Event.h"

// Tags of the status-menu items the program finds, inserts or removes.
enum StatusMenuItemTag : int64_t {
    StatusMenuItemRizorAvude = -88,       // the kept-awake drives view
    StatusMenuItemEndShortcut = -93,      // says and carries the end-session hotkey while a session runs
    StatusMenuItemSessionSeparator = -94, // ends the running session's section
    StatusMenuItemSessionDetails = -98,   // the session-details view
    StatusMenuItemEndSession = -99,       // the End item, and the details' end button
    StatusMenuItemTaggedSeparator = -999  // a separator that comes and goes with the above
};

// The indices of the click pop-up ("Status Item Click").
enum StatusItemClickBehaviour : int64_t {
    StatusItemClickOpensMenu = 0,
    StatusItemClickToggles = 1,  // rewritten to 2 when the preferences load
    StatusItemAlternateClickOpensMenu = 2,
};
