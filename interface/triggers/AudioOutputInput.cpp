// The audio-output monitor's changes reach the pane here: the default
// output's name on the main thread, the headphones state from the audio
// notification thread, which never waits for the main thread. Running
// triggers judge the new output at the engine's next second.

#include "interface/triggers/TriggersPane.h"
#include "interface/triggers/TriggersPaneHost.h"
#include "platform/Platform.h"
#include "platform/foundation/Strings.h"

void TriggersPane::updateCurrentOutputDevice() {
    if (ODMonitor) {
        ODMonitor->updateCurrentOutputDevice();
    }
    updateTriggerAudioOutputList();
    host_.passEngineAtNextSecond();
}

void TriggersPane::updateHeadphonesConnected(bool connected) {
    if (ODMonitor) {
        ODMonitor->setHeadphonesConnected(connected);
    }
    host_.runOnMainLoop([this] {
        updateTriggerAudioOutputList();
        host_.passEngineAtNextSecond();
    });
}

void TriggersPane::updateTriggerAudioOutputList() {
    if (!triggerAudio_Selector) {
        return;
    }
    const auto selected = triggerAudio_Selector->selectedItem();
    const std::string remembered = selected ? selected->title() : std::string();
    triggerAudio_Selector->removeAllItems();
    if (ODMonitor) {
        if (const auto devices = ODMonitor->getAvailableOutputDevices()) {
            // Each goes first, so the list ends up reversed; a title seen
            // again replaces the earlier item.
            for (const auto& device : *devices) {
                triggerAudio_Selector->insertItemWithTitle(device.deviceName, 0);
            }
        }
    }
    const auto& strings = *platform_.strings;
    triggerAudio_Selector->insertItemWithTitle(strings.localized("trig_crit_mi_audio_bi_speakers"), 0);
    triggerAudio_Selector->insertItemWithTitle(strings.localized("trig_crit_mi_audio_headphones_35w"), 0);
    if (selected && triggerAudio_Selector->itemWithTitle(remembered)) {
        triggerAudio_Selector->selectItemWithTitle(remembered);
    }
}
