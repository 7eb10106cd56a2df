// The paired Bluetooth devices a Bluetooth criterion can name.

#include <string>
#include <vector>

#include "interface/triggers/TriggersPane.h"
#include "platform/Platform.h"

void TriggersPane::updateBluetoothDeviceList() {
    if (!triggerBluetooth_Selector || !platform_.bluetoothDevices) {
        return;
    }
    const std::string remembered = triggerBluetooth_Selector->titleOfSelectedItem();
    const auto paired = platform_.bluetoothDevices->pairedDevices();
    if (!paired || paired->empty()) {
        return;
    }
    std::vector<std::string> titles;
    titles.reserve(paired->size());
    for (const auto& device : *paired) {
        titles.push_back(device.nameOrAddress);
    }
    // A renamed device shows its new name even when the count stays the same.
    if (titles != triggerBluetooth_Selector->itemTitles()) {
        triggerBluetooth_Selector->removeAllItems();
        triggerBluetooth_Selector->addItemsWithTitles(titles);
    }
    triggerBluetooth_Selector->selectItemWithTitle(remembered);
}
