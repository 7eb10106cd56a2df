#include "app/ControllerParts.h"
#pragma once

class ControllerParts;

// Binds the cursor mover's, the screen lock's and the screen saver's controls
// (their boxes are their settings' own, and the features follow the settings)
// and connects the controls that act through an operation: the screen saver's
// exceptions button, the exception lists' controls and the drive table's
// add/remove control. Called by the main interface after the panes and
// popovers exist.
void buildSleepControls(ControllerParts& app);
