#pragma once

struct PaneObjects;

// The editable lists with their tables and +/- controls, placed in the panes
// and popovers that show them. Runs after those are built.
void buildEditableLists(const PaneObjects& panes);
