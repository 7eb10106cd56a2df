#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

class InterfaceBuilder;

// The criterion editors' views and controls, for the layout to place.
void buildCriterionEditorViews(InterfaceBuilder& builder);
// An editor's add button (identified "add" for the layout, which places it at
// the bottom right of its view).
platform::Ref<platform::ui::Button> addCriterionAddButton(InterfaceBuilder& builder,
                                                          const platform::Ref<platform::ui::View>& editor);
