#pragma once

#include <string>
#include "app/ControllerParts.h"

namespace platform {
class StringsTable;
}
class ControllerParts;

// The line of a session's start notice that says what the session lets the
// computer do: "display sleep | screen saver | closed display", each allowed
// or prevented.
std::string keepAwakeStatesLine(const platform::StringsTable& strings, bool displaySleepAllowed,
                                bool screenSaverAllowed, bool closedDisplayModeOn);

// The line as the preferences hold it: a session the program starts on its
// own (at launch, on wake, on the adapter's return) describes them, not any
// session's own overrides.
std::string preferenceStatesLine(const ControllerParts& app);
