#pragma once

#include "platform/ui/View.h"

class InterfaceBuilder;
struct PaneObjects;

// The eight panes of the preferences window, added to the container, with
// every control that holds a stored preference; the layout places them
// (interface/layout/PaneLayouts.cpp).
void buildPreferencePanes(InterfaceBuilder& builder, const PaneObjects& panes, platform::ui::View& container);
