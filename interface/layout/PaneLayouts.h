#pragma once

class AppDelegate;
struct PaneObjects;

// The preference panes placed in rows and columns, each as wide as the
// widest; the Sessions pane's two groups in their container. The context is
// what the layout's helpers (interface/layout/InterfaceLayout.h) work with.
void layOutPreferencePanes(AppDelegate& context, const PaneObjects& panes);
