#pragma once

#include "features/general/GeneralPreferences.h"

class InterfaceBuilder;
class WelcomeWindow;
struct PaneObjects;

// Where no panel shows the status item (a desktop without a tray), a person
// reaches Korvane by starting it again, which opens the Preferences window:
// its General pane then says so and offers what the item's menu would, a
// start and an end of a session and Quit (a desktop's own Quit of the window
// only closes it), and the welcome window tells how to come back.

// The General pane's controls for that, made into the pane being built.
void buildWithoutPanelControls(InterfaceBuilder& builder, const PaneObjects& panes);
// Whether the panel shows the item: hides or shows those controls and picks
// the welcome window's texts. Once the interface is built.
void showWithoutPanel(const PaneObjects& panes, WelcomeWindow& welcome);
// Start while no session runs, End while one does.
void enableSessionButtons(const GeneralPreferences::Controls& general, bool sessionActive);
