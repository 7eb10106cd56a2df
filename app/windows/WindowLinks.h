#pragma once

class AppDelegate;
class InterfaceBuilder;

// The windows of interface/, made with the main interface and wired to the
// controller's operations (app/windows/WindowLinks.cpp).
void makeWelcomeAndAboutWindows(InterfaceBuilder& builder);
void makeCustomDurationPopover(InterfaceBuilder& builder);
void makeDurationSheet(InterfaceBuilder& builder);
void makeCustomImageSheet(InterfaceBuilder& builder);
// The popovers', windows' and sheets' objects (app/windows/WindowObjects.cpp).
void buildWindowObjects(InterfaceBuilder& builder);
// The numeric and address fields report their edits to the controller (app/windows/TextFieldFilter.cpp).
void connectFilteredTextFields(AppDelegate& app);
