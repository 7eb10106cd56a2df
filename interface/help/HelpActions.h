#pragma once

#include "platform/foundation/Object.h"

class PreferencesWindow;
namespace platform {
struct Platform;
}  // namespace platform

// A pane's help button: pops up the topics of the pane (of the Sessions
// pane's shown group) in the one help menu; a sender that is no button does nothing.
void showHelpMenu(platform::Platform& platform, const PreferencesWindow& window, platform::Object* sender);
// Any other help button or a chosen topic: shows the topic of the sender's tag.
void displayHelpMessage(platform::Platform& platform, platform::Object* sender);
