#pragma once

class InterfaceBuilder;

// The interface objects the launch sets up: the popovers with their content,
// the preferences toolbar, the buttons given pictures at launch, the welcome
// pages and the Sessions pane's groups. Runs after the windows, panes and
// status menu are built.
void buildLaunchInterfaceObjects(InterfaceBuilder& builder);
