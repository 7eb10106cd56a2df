// The trigger editor's help buttons: the sheet's at the right end of the
// criteria's heading, each criterion editor's at its top right corner, clear
// of the popover's close button at the top left and of the editor's first row.

#include <algorithm>

#include "app/AppDelegate.h"
#include "interface/layout/InterfaceLayout.h"
#include "platform/ui/TextMeasurer.h"

namespace ui = platform::ui;
using layout::Box;
using platform::Ref;

namespace {

constexpr double kEditorEdge = 16.0;
// The top of the sheet's criteria heading.
constexpr double kCriteriaTop = 18.0;

Ref<ui::View> helpButtonOf(const ui::View& view) {
    const auto& subviews = view.subviews();
    const auto found = std::find_if(subviews.begin(), subviews.end(),
                                    [](const Ref<ui::View>& subview) { return subview->identifier == "help"; });
    return found != subviews.end() ? *found : nullptr;
}

// The help button at the right end of a row of the given width.
Box helpAtRight(const Ref<ui::View>& help, double width, double rightEdge) {
    return Box::row().spacer().add(help, layout::kHelpButtonSize).padding(0, 0, 0, rightEdge).minWidth(width);
}

}  // namespace

void layOutTriggerEditor(AppDelegate& app) {
    const ui::TextMeasurer& measurer = *app.platform().textMeasurer;
    auto& e = app.triggerEditor;
    if (e.triggerConfigWindow && e.triggerConfigTable) {
        // Above the right end of the criteria table.
        ui::View& content = *e.triggerConfigWindow->contentView();
        const auto table = e.triggerConfigTable->frame();
        if (auto help = helpButtonOf(content)) {
            helpAtRight(help, table.width, 0).place(content, {table.x, kCriteriaTop - 4}, measurer);
        }
    }
    for (const Ref<ui::View>& editor :
         {app.triggerType_App, e.triggerType_WLAN, e.triggerType_IP, e.triggerType_VPN, e.triggerType_DNS,
          e.triggerType_Display, e.triggerType_Schedule, e.triggerType_Power, e.triggerType_Volume,
          app.triggerType_usbDevice, e.triggerType_Bluetooth, e.triggerType_Audio, e.triggerType_CPU,
          e.triggerType_IdleTime}) {
        if (!editor) continue;
        if (auto help = helpButtonOf(*editor)) {
            helpAtRight(help, editor->frame().width, kEditorEdge).place(*editor, {0, 2}, measurer);
        }
    }
}
