#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "features/PaneRow.h"
#include "interface/WebLinks.h"
#include "interface/layout/Box.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

class AppDelegate;
class CheckboxSetting;
class ScreenSaver;

// Lays out every window, pane, sheet and popover of the built interface in
// rows and columns from the controls' natural sizes, after adding the trigger
// editor's help buttons: run once every object is made and titled. It lays
// them out again whenever the controls' metrics change (the application's
// notification).
void layOutInterface(AppDelegate& app);

// Everything laid out again: what a window shows changed (its texts, which
// controls it offers).
void layOutInterfaceAgain(AppDelegate& app);

// The trigger editor laid out again, its pop-ups having new items.
void layOutTriggerEditorAgain(AppDelegate& app);

// The parts (interface/layout/PaneLayouts.cpp, interface/layout/WindowLayouts.cpp;
// the trigger editor's in interface/layout/TriggerEditorLayout.h).
void layOutPreferencePanes(AppDelegate& app);
void layOutWindows(AppDelegate& app);

namespace layout {

// The window takes the size of its content, laid out in the box.
void fitWindow(const platform::Ref<platform::ui::Window>& window, const Box& box, const Measurer& measurer);

// The measurer of a layout pass: the front end's toolkit where one draws the
// controls, else the platform's text measurer.
Measurer measurerOf(AppDelegate& app);

// How far a row is pushed in under the row whose choice it depends on, and the
// room that sets a pane's sections apart.
constexpr double kPaneIndent = 28.0;
constexpr double kPaneSectionGap = 10.0;

// A caption from the strings table, and the control it names: assistive
// technology reads the caption as the control's name.
Box captioned(AppDelegate& app, std::string_view captionKey, const platform::Ref<platform::ui::View>& control);
platform::Ref<platform::ui::TextField> caption(AppDelegate& app, std::string_view key);
// The name a caption gives its control: its text without the closing colon.
std::string captionName(std::string caption);
// A label with the text; made once, like the captions and buttons below, and
// taken again when the interface is laid out anew.
platform::Ref<platform::ui::TextField> label(AppDelegate& app, const std::string& text);
// The "?" button of a help topic.
platform::Ref<platform::ui::Button> helpButton(AppDelegate& app, int64_t topic);
// A button that opens one of the program's web pages.
platform::Ref<platform::ui::Button> linkButton(AppDelegate& app, std::string_view titleKey, WebPage page);
// The button among the container's own subviews that sends the action (found
// by its name, for buttons the interface keeps no field of); nullptr when none.
platform::Ref<platform::ui::View> buttonSending(const platform::ui::View* container, std::string_view action);
// The widest text a screen-saver delay label shows ("22h 59m of
// inactivity" in the strings table's words), which its width is measured by.
std::string longestScreenSaverDelayText(const ScreenSaver& screenSaver);
// The row with a help button for the topic at its right edge.
Box withHelp(AppDelegate& app, Box row, int64_t topic);
Box withHelp(AppDelegate& app, const platform::Ref<platform::ui::View>& view, int64_t topic);
// A declared checkbox's row: its box, with its help topic's button when it declares one.
Box checkboxRow(AppDelegate& app, const CheckboxSetting& setting);
// The row a feature declared for its pane (interface/layout/PaneRowLayout.cpp),
// and its rows added to a pane's column in their order.
Box paneRow(AppDelegate& app, const PaneRow& declared);
void addPaneRows(AppDelegate& app, Box& column, const PaneRows& rows);

}  // namespace layout
