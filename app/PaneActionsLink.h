#pragma once

#include <memory>
#include "app/ControllerParts.h"

class ControllerParts;
class PaneActions;
struct PaneObjects;

// The controller's side of the preference panes: the operations their
// controls are connected to, and the objects the panes are made from.
std::unique_ptr<PaneActions> makePaneActionsLink(ControllerParts& app);
std::unique_ptr<PaneObjects> makePaneObjects(ControllerParts& app, PaneActions& actions);
