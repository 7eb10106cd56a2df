#pragma once

class AppDelegate;

// The controls of the idle features, the screen saver, the screen lock, the
// low-battery rule, download sessions and Rizor Avude act through their
// operations: connects them, and adds the status menu's download item.
// Called by the main interface after the panes and popovers exist.
void buildSleepControls(AppDelegate& app);
