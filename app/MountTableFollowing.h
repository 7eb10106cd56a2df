#include "app/ControllerParts.h"
#pragma once

class ControllerParts;

// Follows the machine's mount table exactly while something reads the
// mounted volumes: an enabled Volume criterion the trigger engine reads, the
// drives kept awake listed in the status menu, the Volume editor's pop-up on
// screen. Called wherever one of these can change.
void followMountTable(ControllerParts& app);
