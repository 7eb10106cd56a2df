#pragma once

class AppDelegate;

// Binds the cursor mover's and the screen lock's pop-ups and slider (their
// boxes are their settings' own, which the features follow) and connects the
// controls that act through an operation: the screen saver's box, slider and
// exceptions button, the exception lists' controls and the drive table's
// add/remove control. Called by the main interface after the panes and
// popovers exist.
void buildSleepControls(AppDelegate& app);
