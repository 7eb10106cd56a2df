#pragma once

class AppDelegate;
class InterfaceBuilder;

// The interface objects the launch sets up: the popovers with their content,
// the preferences toolbar, the help menu and the Sessions pane's groups. Runs
// after the windows, panes and status menu are built.
void buildLaunchInterfaceObjects(AppDelegate& app, InterfaceBuilder& builder);
