#pragma once

#include <cstdint>
#include <functional>

#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"

class AppDelegate;
class TriggersPane;

// A small "?" button beside the subject of a help topic: its tag is the
// topic's id and a click shows the topic.
platform::Ref<platform::ui::Button> makeHelpButton(AppDelegate& app, int64_t topic);

// The "?" buttons of the trigger sheet (topic 27) and of the criterion
// editors (topics 28 to 40 and 45), each added to the view it explains with
// the identifier "help", for the trigger editor's layout to place
// (interface/help/EditorHelpButtons.cpp); the maker gives each its click.
void addEditorHelpButtons(TriggersPane& pane,
                          const std::function<platform::Ref<platform::ui::Button>(int64_t topic)>& makeHelpButton);
