#include "app/ControllerParts.h"
#pragma once

class ControllerParts;
class InterfaceBuilder;

// The interface objects the launch sets up: the popovers with their content,
// the preferences toolbar, the help menu and the Sessions pane's groups. Runs
// after the windows, panes and status menu are built.
void buildLaunchInterfaceObjects(ControllerParts& app, InterfaceBuilder& builder);
