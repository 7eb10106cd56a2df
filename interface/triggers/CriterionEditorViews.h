#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

class InterfaceBuilder;
class RunningApps;
class TriggersPane;

// The criterion editors' views and controls, for the layout to place; the App
// editor's table shows the running applications.
void buildCriterionEditorViews(InterfaceBuilder& builder, TriggersPane& pane, const RunningApps& runningApps);
// An editor's add button (identified "add" for the layout, which places it at
// the bottom right of its view).
platform::Ref<platform::ui::Button> addCriterionAddButton(InterfaceBuilder& builder,
                                                          const platform::Ref<platform::ui::View>& editor);
