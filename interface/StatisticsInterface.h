#pragma once

class AboutWindow;
struct PaneObjects;

// The statistics labels and reset button in the Statistics pane (beside the
// "Enable Statistics" checkbox, which must exist already) and the total in
// the About window; wires the checkbox to switch counting as well as saving.
void buildStatisticsPane(const PaneObjects& panes, AboutWindow& about);

