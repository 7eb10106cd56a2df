#pragma once

class InterfaceBuilder;

// The interface objects the launch sets up: the popovers with their content,
// the preferences toolbar, the buttons given pictures at launch, the welcome
// pages, the Sessions pane's groups and the status menu's lock toggle and
// shortcut item. Runs after the windows, panes and status menu are built.
void buildLaunchInterfaceObjects(InterfaceBuilder& builder);
