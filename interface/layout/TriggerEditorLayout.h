#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "interface/layout/Measurer.h"
#include "platform/ui/TextField.h"

class ScreenSaver;
class TriggersPane;

namespace layout {

// What the trigger editor's pass takes from the interface's layout: its
// measurer, its labels (made on the first pass, taken again on later ones,
// in the same order) and the strings table's texts.
struct TriggerEditorPass {
    Measurer measurer;
    std::function<platform::Ref<platform::ui::TextField>(const std::string& text)> label;
    std::function<std::string(std::string_view key)> text;
};

}  // namespace layout

// The trigger editor in rows and columns: the configuration sheet, each
// criterion editor and the IP address picker. The sheet's delay label is as
// wide as the screen saver's longest delay text.
void layOutTriggerEditor(TriggersPane& pane, const ScreenSaver& screenSaver, const layout::TriggerEditorPass& pass);
