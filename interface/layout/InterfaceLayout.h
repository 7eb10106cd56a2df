#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "features/PaneRow.h"
#include "interface/WebLinks.h"
#include "interface/layout/Box.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "interface/layout/LayoutContext.h"
#include "platform/ui/Window.h"

class CheckboxSetting;
class ScreenSaver;

// Every window, pane, sheet and popover of the built interface laid out in
// rows and columns from the controls' natural sizes: run once every object is
// made and titled. It lays them out again whenever the controls' metrics change
// (the application's notification).
void layOutInterfaceFollowingMetrics(layout::Context& context);

// Everything laid out again: what a window shows changed (its texts, which
// controls it offers).
void layOutInterfaceAgain(layout::Context& context);

// The trigger editor laid out again, its pop-ups having new items.
void layOutTriggerEditorAgain(layout::Context& context);

// The parts: the panes' in interface/layout/PaneLayouts.h, the trigger editor's in
// interface/layout/TriggerEditorLayout.h, the windows' in interface/layout/WindowLayouts.h.

namespace layout {

// The window takes the size of its content, laid out in the box.
void fitWindow(const platform::Ref<platform::ui::Window>& window, const Box& box, const Measurer& measurer);

// The measurer of a layout pass: the front end's toolkit where one draws the
// controls, else the platform's text measurer.
Measurer measurerOf(Context& context);

// How far a row is pushed in under the row whose choice it depends on, and the
// room that sets a pane's sections apart.
constexpr double kPaneIndent = 28.0;
constexpr double kPaneSectionGap = 10.0;

// A caption from the strings table, and the control it names: assistive
// technology reads the caption as the control's name.
Box captioned(Context& context, std::string_view captionKey, const platform::Ref<platform::ui::View>& control);
platform::Ref<platform::ui::TextField> caption(Context& context, std::string_view key);
// The name a caption gives its control: its text without the closing colon.
std::string captionName(std::string caption);
// A label with the text; made once, like the captions and buttons below, and
// taken again when the interface is laid out anew.
platform::Ref<platform::ui::TextField> label(Context& context, const std::string& text);
// The "?" button of a help topic.
platform::Ref<platform::ui::Button> helpButton(Context& context, int64_t topic);
// A button that opens one of the program's web pages.
platform::Ref<platform::ui::Button> linkButton(Context& context, std::string_view titleKey, WebPage page);
// The button among the container's own subviews that sends the action (found
// by its name, for buttons the interface keeps no field of); nullptr when none.
platform::Ref<platform::ui::View> buttonSending(const platform::ui::View* container, std::string_view action);
// The widest text a screen-saver delay label shows ("22h 59m of
// inactivity" in the strings table's words), which its width is measured by.
std::string longestScreenSaverDelayText(const ScreenSaver& screenSaver);
// The row with a help button for the topic at its right edge.
Box withHelp(Context& context, Box row, int64_t topic);
Box withHelp(Context& context, const platform::Ref<platform::ui::View>& view, int64_t topic);
// A declared checkbox's row: its box, with its help topic's button when it declares one.
Box checkboxRow(Context& context, const CheckboxSetting& setting);
// The row a feature declared for its pane (interface/layout/PaneRowLayout.cpp),
// and its rows added to a pane's column in their order.
Box paneRow(Context& context, const PaneRow& declared);
void addPaneRows(Context& context, Box& column, const PaneRows& rows);

}  // namespace layout
