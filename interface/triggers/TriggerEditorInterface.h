#pragma once

class InterfaceBuilder;

// The trigger editor's controls: the criterion editors' views and controls.
void buildTriggerEditor(InterfaceBuilder& builder);
