#pragma once

#include <memory>

class AppDelegate;
class PaneActions;
struct PaneObjects;

// The controller's side of the preference panes: the operations their
// controls are connected to, and the objects the panes are made from.
std::unique_ptr<PaneActions> makePaneActionsLink(AppDelegate& app);
std::unique_ptr<PaneObjects> makePaneObjects(AppDelegate& app, PaneActions& actions);
