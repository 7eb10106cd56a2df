// The help buttons of the trigger sheet and of each criterion editor: a "?"
// in the view it explains, for the trigger editor's layout to place.

#include <utility>

#include "interface/help/HelpButton.h"
#include "interface/triggers/TriggersPane.h"

void addEditorHelpButtons(TriggersPane& pane,
                          const std::function<platform::Ref<platform::ui::Button>(int64_t topic)>& makeHelpButton) {
    auto& e = pane.triggerEditor;
    const std::pair<platform::Ref<platform::ui::View>, int64_t> editors[] = {
        {e.triggerConfigWindow ? e.triggerConfigWindow->contentView() : nullptr, 27},
        {e.triggerType_WLAN, 28},
        {e.triggerType_IP, 29},
        {pane.triggerType_App, 30},
        {e.triggerType_Power, 31},
        {e.triggerType_Schedule, 32},
        {e.triggerType_Display, 33},
        {e.triggerType_Volume, 34},
        {e.triggerType_Audio, 35},
        {e.triggerType_Bluetooth, 36},
        {e.triggerType_VPN, 37},
        {pane.triggerType_usbDevice, 38},
        {e.triggerType_CPU, 39},
        {e.triggerType_IdleTime, 40},
        {e.triggerType_DNS, 45},
    };
    for (const auto& [view, topic] : editors) {
        if (view) {
            auto button = makeHelpButton(topic);
            button->identifier = "help";
            view->addSubview(button);
        }
    }
}
