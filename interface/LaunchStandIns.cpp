// Stand-ins for launch operations of areas built later (listed in
// app/StandIns.h): each records its call and does nothing the core relies on.

#include "app/AppDelegate.h"
#include "app/DebugTrace.h"

// --- Status item and windows ---------------------------------------------------------------

void AppDelegate::localizeSegmentedControls() { standIns.record("localizeSegmentedControls"); }

void AppDelegate::localizeTableColumnHeaders() { standIns.record("localizeTableColumnHeaders"); }

void AppDelegate::localizePlaceholderText() { standIns.record("localizePlaceholderText"); }
