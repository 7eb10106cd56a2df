#pragma once

class AppDelegate;
class InterfaceBuilder;

// The windows of interface/, made with the main interface and wired to the
// controller's operations (app/windows/WindowLinks.cpp).
void makeWelcomeAndAboutWindows(AppDelegate& app, InterfaceBuilder& builder);
void makeCustomDurationPopover(AppDelegate& app, InterfaceBuilder& builder);
void makeDurationSheet(AppDelegate& app, InterfaceBuilder& builder);
void makeCustomImageSheet(AppDelegate& app, InterfaceBuilder& builder);
// The popovers', windows' and sheets' objects (app/windows/WindowObjects.cpp).
void buildWindowObjects(AppDelegate& app, InterfaceBuilder& builder);
// The numeric and address fields report their edits to the controller (app/windows/TextFieldFilter.cpp).
void connectFilteredTextFields(AppDelegate& app);
