// Editors that fill in what the machine sees now: the Wi-Fi network, an IP
// address (through a picker when there are several), the VPN service, the
// DNS servers, and the application chosen from the running ones.

#include <algorithm>
#include <set>
#include <string>

#include "core/KorvValues.h"
#include "features/running_apps/RunningApps.h"
#include "interface/alerts/KorvAlert.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/triggers/TriggersPaneHost.h"
#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/SortDescriptor.h"

namespace ui = platform::ui;
using platform::Value;

void TriggersPane::getCurrentSSIDForNewTrigger(platform::Object*) {
    // machineValues is null before the controller is set up, and then nothing is filled. With no
    // current network the field is emptied.
    KorvValues* values = host_.machineValues();
    if (triggerEditor.triggerWiFi_ssid && values) {
        triggerEditor.triggerWiFi_ssid->setStringValue(values->getCurrentSSID().value_or(""));
    }
}

// Three cases. No address shows an alert. Exactly one address is written straight into the field.
// Several addresses open a picker sheet listing them.
void TriggersPane::getCurrentIPForNewTrigger(platform::Object*) {
    auto& e = triggerEditor;
    if (refusedWhileAlertUp()) return;
    KorvValues* values = host_.machineValues();
    // Missing machine values count as no addresses and lead to the alert.
    const auto addresses = values ? values->getIPAddresses() : std::vector<InterfaceAddressEntry>{};
    const auto& strings = *platform_.strings;
    if (addresses.empty()) {
        showEditorAlert([&] {
            KorvAlert::displayAlert(platform_, strings.localized("alert_no_ip_address_title"),
                                    strings.localized("alert_no_ip_address_body"));
        });
        return;
    }
    if (addresses.size() == 1) {
        if (e.triggerIP_Address) e.triggerIP_Address->setStringValue(addresses.front().address);
        return;
    }
    // Without the picker's controller, several addresses change nothing.
    if (!e.ipAddress_ArrayController) return;
    Value::Array rows;
    for (const auto& entry : addresses) rows.push_back(entry.toValue());
    e.ipAddress_ArrayController->setContent(std::move(rows));
    // Rows are ordered by their "Interface" key. The table's row numbers index this arranged
    // order.
    e.ipAddress_ArrayController->setSortDescriptors({ui::SortDescriptor{"Interface", true, true}});
    if (e.ipAddressTable) e.ipAddressTable->reloadData();
    // Both buttons stay disabled while the picker sheet is up. endPicker re-enables them on either
    // Select or Cancel.
    if (e.triggerGetIP) e.triggerGetIP->setEnabled(false);
    if (e.trigger_IpAddressAddCrit) e.trigger_IpAddressAddCrit->setEnabled(false);
    if (e.triggerConfigWindow && e.ipAddressPickerWindow) e.triggerConfigWindow->beginSheet(e.ipAddressPickerWindow);
    KorvAlert::makeKorvaneFrontmost(*platform_.application);
}

namespace {

// Re-enables the two buttons, ends the sheet on its parent window if it is attached, and hides the
// picker window.
void endPicker(TriggerEditorControls& e) {
    if (e.triggerGetIP) e.triggerGetIP->setEnabled(true);
    if (e.trigger_IpAddressAddCrit) e.trigger_IpAddressAddCrit->setEnabled(true);
    if (e.ipAddressPickerWindow) {
        if (auto* parent = e.ipAddressPickerWindow->sheetParent()) parent->endSheet(e.ipAddressPickerWindow.get(), 0);
        e.ipAddressPickerWindow->orderOut();
    }
}

}  // namespace

void TriggersPane::selectIPAddressFromPicker(platform::Object*) {
    auto& e = triggerEditor;
    endPicker(e);
    // A row of -1 means nothing is selected.
    const int64_t row = e.ipAddressTable ? e.ipAddressTable->selectedRow() : -1;
    // With no row chosen the field keeps what it holds.
    if (row < 0 || !e.ipAddress_ArrayController || !e.triggerIP_Address) return;
    // The selected row indexes the arranged (sorted) rows, matching what the table shows. A null
    // result for a row out of range leaves the field unchanged.
    if (const auto* entry = e.ipAddress_ArrayController->arrangedObjectAt(static_cast<size_t>(row))) {
        e.triggerIP_Address->setStringValue((*entry)["Address"].stringOr(""));
    }
}

void TriggersPane::cancelIPSelectinFromPicker(platform::Object*) { endPicker(triggerEditor); }

void TriggersPane::updateTriggerVPNLabel(platform::Object*) {
    KorvValues* values = host_.machineValues();
    if (triggerEditor.triggerTypeVPN_ServiceName && values) {
        triggerEditor.triggerTypeVPN_ServiceName->setStringValue(values->getVPNService());
    }
}

// Segment 0 adds the machine's DNS servers. Any other segment, or a sender that is not a segmented
// control, removes the selected row.
void TriggersPane::dnsTableAddRemove(platform::Object* sender) {
    auto& e = triggerEditor;
    const auto* control = dynamic_cast<const ui::SegmentedControl*>(sender);
    if (control && control->selectedSegment() == 0) {
        updateTriggerDnsTable(sender);
        return;
    }
    const int64_t row = e.dnsAddressTable ? e.dnsAddressTable->selectedRow() : -1;
    // Logs and beeps when no row is selected or the controller refuses the removal.
    if (row < 0 || !e.dnsAddress_ArrayController ||
        !e.dnsAddress_ArrayController->removeObjectAtArrangedIndex(static_cast<size_t>(row))) {
        platform_.log->write("Row cannot be removed, nothing selected in table.");
        platform_.application->beep();
    }
}

void TriggersPane::updateTriggerDnsTable(platform::Object*) {
    auto& e = triggerEditor;
    // A press made while one of the editor's alerts is up is refused with a beep.
    if (refusedWhileAlertUp()) return;
    KorvValues* values = host_.machineValues();
    if (!e.dnsAddress_ArrayController || !values) return;
    // Starts from the addresses already listed, so only new ones are added. Repeats within the
    // machine's own list are skipped too. For example, with A listed and the machine reporting A,
    // B, B, only B is added (added = 1), and no alert appears.
    std::set<std::string> listed;
    for (const auto& row : e.dnsAddress_ArrayController->content()) listed.insert(row["Address"].stringOr(""));
    size_t added = 0;
    for (const auto& address : values->getDNSAddresses()) {
        if (listed.insert(address).second) {
            e.dnsAddress_ArrayController->addObject(Value::dictionary({{"Address", address}}));
            ++added;
        }
    }
    // The alert appears only when the machine offered nothing new. Missing machine values return
    // earlier without it.
    if (added == 0) {
        const auto& strings = *platform_.strings;
        showEditorAlert([&] {
            KorvAlert::displayAlert(platform_, strings.localized("dns_no_new_serv_title"),
                                    strings.localized("dns_no_new_serv_body"));
        });
    }
}

void TriggersPane::triggerAppCriterionSelectionChanged(platform::Object*) {
    // The row indexes the running applications' arranged rows, as that controller orders them.
    const int64_t row = triggerEditor.triggerAppTable ? triggerEditor.triggerAppTable->selectedRow() : -1;
    const auto& rows = runningApps_.runningAppsArrayController;
    // A cleared selection keeps the previously chosen application.
    if (row < 0 || !rows) return;
    if (const auto* entry = rows->arrangedObjectAt(static_cast<size_t>(row))) {
        // The App rule in the validation checks only that this value is set.
        triggerEditor.selectedTriggerApp = Value::dictionary({{"name", entry->name}});
    }
}
