#pragma once

#include "interface/layout/LayoutContext.h"

class AboutWindow;
class CustomDurationPopover;
class CustomImageSheet;
class DebugConsole;
class DurationSheet;
class RunningApps;
class ScreenSaverExceptionLists;
class SessionStatistics;
class WelcomeWindow;

// The windows, sheets and popovers the layout places, with the objects whose
// controls they show: the statistics' total and the debug-mode box in About,
// the running-application picker and the screen-saver exception lists.
struct LaidOutWindows {
    const WelcomeWindow& welcome;
    const AboutWindow& about;
    const SessionStatistics& statistics;
    const DebugConsole& debugConsole;
    const DurationSheet& durationSheet;
    const CustomImageSheet& customImageSheet;
    const CustomDurationPopover& customDuration;
    RunningApps& runningApps;
    ScreenSaverExceptionLists& exceptionLists;
};

// Each window and popover takes the size of its content.
void layOutWindows(layout::Context& context, const LaidOutWindows& windows);
