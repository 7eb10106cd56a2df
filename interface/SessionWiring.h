#pragma once

class AppDelegate;

// Connects the controls that act on the running session or the status item
// at once (besides saving the preferences): the display-sleep checkboxes of
// the preferences and the status menu, the icon-style pop-up, the title's
// font-size pop-up and the image padding checkbox and slider. Runs at the end of the main interface's construction.
void wireSessionControls(AppDelegate& app);
