#include "app/ControllerParts.h"
#pragma once

class ControllerParts;

// The controls of the session features that act at once: the running-
// application pickers' list, filter boxes and search fields, and the trigger
// editor's box that allows sleep with the display closed. Called by the main
// interface after the windows and popovers exist.
void buildFeatureControls(ControllerParts& app);
