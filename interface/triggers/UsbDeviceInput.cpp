// The USB devices a USB criterion can name: watched while some feature needs
// them, kept in the pane's device table, shown in the USB editor's
// pop-up. A change re-runs the engine at once for the triggers that ask, or at
// its next second while a session runs.

#include <string>

#include "interface/triggers/TriggersPane.h"
#include "interface/triggers/TriggersPaneHost.h"
#include "platform/Platform.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/system/UsbDevices.h"
#include "triggers/record/TriggerRecord.h"

namespace {

std::string trimmedBlanksAndTabs(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string withoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The product name as the table keeps it; nullopt for a device without one.
std::optional<std::string> deviceName(const platform::system::UsbDevice& device) {
    if (!device.productName) {
        return std::nullopt;
    }
    return trimmedBlanksAndTabs(*device.productName);
}

std::string deviceSerial(const platform::system::UsbDevice& device, const std::string& name) {
    return device.serialNumber ? withoutBlanks(*device.serialNumber) : name;
}

bool holdsEnabledUsbCriterion(const platform::Value& record) {
    return record.isDictionary() && record.contains("USBDevice") && trigger::flag(record, "Enabled");
}

}  // namespace

void TriggersPane::checkForUSBMonitoringRequirement(bool force) {
    usbMonitoringEnabled = force;
    const bool usbEditorShown = triggerConfigPopver && triggerConfigPopver->isShown() && triggerConfigPopverVC &&
                                triggerType_usbDevice && triggerConfigPopverVC->view() == triggerType_usbDevice;
    if (usbEditorShown) {
        usbMonitoringEnabled = true;
    } else if (enabled.get() && triggers_ArrayController) {
        for (const auto& record : triggers_ArrayController->content()) {
            if (holdsEnabledUsbCriterion(record)) {
                usbMonitoringEnabled = true;
                break;
            }
        }
    }
    enableDisableUSBDeviceMonitoring();
}

void TriggersPane::enableDisableUSBDeviceMonitoring() {
    auto* usb = platform_.usbDevices.get();
    if (!usb) {
        return;
    }
    if (usbMonitoringEnabled && !usb->isMonitoring()) {
        // A device pulled out while nobody watched must not keep a criterion
        // true: the first batch of the new start lists what is attached now.
        deviceDictionary.clear();
        usbAttachCounts.clear();
        fillUSBDevicePopUp();
        usb->start({[this](const auto& devices) { handleUSBDevicesMatched(devices); },
                    [this](const auto& devices) { handleUSBDevicesTerminated(devices); }});
    } else if (!usbMonitoringEnabled && usb->isMonitoring()) {
        usb->stop();
    }
}

void TriggersPane::handleUSBDevicesMatched(const std::vector<platform::system::UsbDevice>& devices) {
    for (const auto& device : devices) {
        const auto name = deviceName(device);
        if (name && !name->empty() && !device.builtIn) {
            updateDeviceDict(deviceSerial(device, *name), *name, true);
        }
    }
}

void TriggersPane::handleUSBDevicesTerminated(const std::vector<platform::system::UsbDevice>& devices) {
    for (const auto& device : devices) {
        const auto name = deviceName(device);
        updateDeviceDict(deviceSerial(device, name.value_or("")), name, false);
    }
    if (platform_.localCenter) {
        platform_.localCenter->post("Device disconnected", nullptr);
    }
}

void TriggersPane::updateDeviceDict(const std::string& serial, const std::optional<std::string>& name, bool added) {
    // A device without a name never had an entry: only the pop-up and the
    // engine follow.
    if (name) {
        const std::string key = *name + serial;
        if (added) {
            if (usbAttachCounts[key]++ == 0) {
                deviceDictionary[key] = platform::Value::dictionary({{"Name", *name}, {"Serial", serial}});
            }
        } else if (const auto count = usbAttachCounts.find(key); count != usbAttachCounts.end()) {
            if (--count->second <= 0) {
                usbAttachCounts.erase(count);
                deviceDictionary.erase(key);
            }
        }
    }
    fillUSBDevicePopUp();

    if (enabled.get() && !host_.sessionRunning() && triggers_ArrayController) {
        const auto records = triggers_ArrayController->content();
        for (const auto& record : records) {
            if (holdsEnabledUsbCriterion(record)) {
                host_.evaluateTriggers();
            }
        }
    } else {
        // A running session hears of the device at the engine's next second.
        host_.passEngineAtNextSecond();
    }
}

void TriggersPane::fillUSBDevicePopUp() {
    if (!triggerUSBDevice_Selector) {
        return;
    }
    const auto selected = triggerUSBDevice_Selector->selectedItem();
    const std::string remembered = selected ? selected->title() : std::string();
    triggerUSBDevice_Selector->removeAllItems();
    if (deviceDictionary.empty()) {
        showNoRecognisedUSBDevice();
        return;
    }
    triggerUSBDevice_Selector->setEnabled(true);
    for (const auto& [key, entry] : deviceDictionary) {
        const std::string name = entry["Name"].stringOr("");
        const std::string serial = entry["Serial"].stringOr("");
        triggerUSBDevice_Selector->addItemWithTitle(serial != name ? name + " (" + serial + ")" : name);
    }
    if (!remembered.empty() && triggerUSBDevice_Selector->itemWithTitle(remembered)) {
        triggerUSBDevice_Selector->selectItemWithTitle(remembered);
    }
}

void TriggersPane::showNoRecognisedUSBDevice() {
    triggerUSBDevice_Selector->addItemWithTitle(platform_.strings->localized("gen_use_no_recog_dev"));
    triggerUSBDevice_Selector->selectItemAtIndex(0);
    triggerUSBDevice_Selector->setEnabled(false);
}
