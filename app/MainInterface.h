#include "app/ControllerParts.h"
#pragma once

class ControllerParts;

// Builds the main interface in code: the preferences window with its
// controls, the welcome and About windows, the status item with its menu and
// the custom-duration popover, and connects them to the controller's fields.
// Runs once, right after the controller is made and before its set-up.
void buildMainInterface(ControllerParts& app);
