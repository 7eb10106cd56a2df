#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

class InterfaceBuilder;

// The criterion editors' views and controls, each laid out with its captions.
void buildCriterionEditorViews(InterfaceBuilder& builder);
// An editor's add button, at the bottom right of its view.
platform::Ref<platform::ui::Button> placeCriterionAddButton(InterfaceBuilder& builder,
                                                            const platform::Ref<platform::ui::View>& editor);
