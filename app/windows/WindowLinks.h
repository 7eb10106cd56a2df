#include "app/ControllerParts.h"
#pragma once

class ControllerParts;
class InterfaceBuilder;

// The windows of interface/, made with the main interface and wired to the
// controller's operations (app/windows/WindowLinks.cpp).
void makeWelcomeAndAboutWindows(ControllerParts& app, InterfaceBuilder& builder);
void makeCustomDurationPopover(ControllerParts& app, InterfaceBuilder& builder);
void makeDurationSheet(ControllerParts& app, InterfaceBuilder& builder);
void makeCustomImageSheet(ControllerParts& app, InterfaceBuilder& builder);
// The popovers', windows' and sheets' objects (app/windows/WindowObjects.cpp).
void buildWindowObjects(ControllerParts& app, InterfaceBuilder& builder);
// The numeric and address fields report their edits to the controller (app/windows/TextFieldFilter.cpp).
void connectFilteredTextFields(ControllerParts& app);
