#pragma once

#include <string_view>

#include "interface/layout/Box.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

class AppDelegate;

// Lays out every window, pane, sheet and popover of the built interface in
// rows and columns from the controls' natural sizes, after adding the trigger
// editor's help buttons: run once every object is made and titled.
void layOutInterface(AppDelegate& app);

// The parts (interface/layout/PaneLayouts.cpp, interface/layout/WindowLayouts.cpp,
// interface/layout/TriggerEditorLayout.cpp).
void layOutPreferencePanes(AppDelegate& app);
void layOutWindows(AppDelegate& app);
void layOutTriggerEditor(AppDelegate& app);

namespace layout {

// A help button's width: room for its "?".
inline constexpr double kHelpButtonSize = 34.0;

// A caption from the strings table, and the control it names: assistive
// technology reads the caption as the control's name.
Box captioned(AppDelegate& app, std::string_view captionKey, const platform::Ref<platform::ui::View>& control);
platform::Ref<platform::ui::TextField> caption(AppDelegate& app, std::string_view key);
// A button that opens one of the program's web pages.
platform::Ref<platform::ui::Button> linkButton(AppDelegate& app, std::string_view titleKey,
                                               void (AppDelegate::*action)(platform::Object*), std::string actionName);
// The button among the container's own subviews that sends the action (found
// by its name, for buttons the interface keeps no field of); nullptr when none.
platform::Ref<platform::ui::View> buttonSending(const platform::ui::View* container, std::string_view action);
// The row with a help button for the topic at its right edge.
Box withHelp(AppDelegate& app, Box row, int64_t topic);
Box withHelp(AppDelegate& app, const platform::Ref<platform::ui::View>& view, int64_t topic);

}  // namespace layout
