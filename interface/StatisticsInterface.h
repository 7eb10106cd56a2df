#pragma once

class AboutWindow;
class AppDelegate;
struct PaneObjects;

// The statistics labels and reset button in the Statistics pane (beside the
// "Enable Statistics" checkbox, which must exist already) and the total in
// the About window; wires the checkbox to switch counting as well as saving.
void buildStatisticsPane(const PaneObjects& panes, AboutWindow& about);

// The debug console window (rows table, auto-scroll checkbox, clear button,
// hidden until debug mode is switched on) and the debug-mode toggle, a
// checkbox in the About window.
void buildDebugConsole(AppDelegate& app);
