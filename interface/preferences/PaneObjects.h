#pragma once

#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "platform/foundation/Strings.h"

class ClosedDisplay;
class CursorMover;
class GeneralPreferences;
class Hotkeys;
class LowBattery;
class Notifications;
class PaneActions;
class PreferencesWindow;
class RizorAvude;
class ScreenLock;
class ScreenSaver;
class ScreenSaverExceptionLists;
class SessionStatistics;
class StatusMenu;
class TriggersPane;

// What the preference panes make controls for, read and place: the window,
// the objects whose settings they show, and the operations their controls
// are connected to. The controller holds it for the whole run.
struct PaneObjects {
    platform::Platform& platform;
    PreferencesWindow& window;
    GeneralPreferences& general;
    ScreenSaver& screenSaver;
    ScreenSaverExceptionLists& screenSaverExceptions;
    ScreenLock& screenLock;
    CursorMover& cursorMover;
    LowBattery& lowBattery;
    ClosedDisplay& closedDisplay;
    RizorAvude& rizorAvude;
    Hotkeys& hotkeys;
    Notifications& notifications;
    SessionStatistics& statistics;
    TriggersPane& triggers;
    StatusMenu& status;
    PaneActions& actions;

    // The strings table's text for the key; the key itself when it has none.
    std::string text(std::string_view key) const {
        return platform.strings ? platform.strings->localized(key) : std::string(key);
    }
};
