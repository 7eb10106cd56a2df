#include "app/StandIns.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/DebugTrace.h"
#include "platform/ui/PopUpButton.h"

// --- The record of calls ---------------------------------------------------------

void StandInCalls::record(std::string_view name, std::string detail) {
    auto it = counts_.find(name);
    if (it == counts_.end()) {
        it = counts_.emplace(std::string(name), 0).first;
    }
    ++it->second;
    if (history_.size() == kHistoryLimit) {
        history_.pop_front();
    }
    history_.push_back(Call{std::string(name), std::move(detail)});
}

std::size_t StandInCalls::count(std::string_view name) const {
    const auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

const StandInCalls::Call* StandInCalls::last(std::string_view name) const {
    const auto it = std::find_if(history_.rbegin(), history_.rend(), [name](const Call& call) { return call.name == name; });
    return it == history_.rend() ? nullptr : &*it;
}

void StandInCalls::clear() {
    counts_.clear();
    history_.clear();
}

// --- Helper objects -------------------------------------------------------------------

void KorvAudio::startMonitoringOutputs() {
    if (monitoring_) {
        return;
    }
    monitoring_ = true;
    ++starts_;
}

// --- Status item and windows ---------------------------------------------------------------

void AppDelegate::beginCustomImageSheet() { standIns.record("beginCustomImageSheet"); }

// --- Session features ------------------------------------------------------------------------

void AppDelegate::checkBattery() { standIns.record("checkBattery"); }

void AppDelegate::enableDisableBatteryMonitor(platform::Object*) { standIns.record("enableDisableBatteryMonitor"); }

void AppDelegate::updateSysIdleTime() { standIns.record("updateSysIdleTime"); }

void AppDelegate::updateCurrentSessionScreenSaverExceptions(platform::Object*) {
    DebugScope scope(*this, "updateCurrentSessionScreenSaverExceptions", DebugExit::EndPrefix);
    standIns.record("updateCurrentSessionScreenSaverExceptions");
}

void AppDelegate::updateRizorAvudeList(platform::Object*) {
    DebugScope scope(*this, "updateRizorAvudeList");
    standIns.record("updateRizorAvudeList");
}

void AppDelegate::wakeDrives(platform::Object*) { standIns.record("wakeDrives"); }

void AppDelegate::enableDisableRizorAvude(platform::Object*) {
    DebugScope scope(*this, "enableDisableRizorAvude");
    standIns.record("enableDisableRizorAvude");
}


void AppDelegate::updateScreenSaverSliderLabel(platform::Object*) {
    DebugScope scope(*this, "updateScreenSaverSliderLabel");
    standIns.record("updateScreenSaverSliderLabel");
}

void AppDelegate::updateMouseMoveUI(platform::Object*) { standIns.record("updateMouseMoveUI"); }

void AppDelegate::enableDisableScreenSaverTimer(platform::Object*) { standIns.record("enableDisableScreenSaverTimer"); }

void AppDelegate::enableDisableScreenLock(platform::Object*) { standIns.record("enableDisableScreenLock"); }

// The drive list comes with Rizor Avude; until then there is no item to show.
platform::Ref<platform::ui::MenuItem> AppDelegate::createRizorAvudeMenuItem(platform::Object*) {
    standIns.record("createRizorAvudeMenuItem");
    return nullptr;
}
void AppDelegate::updateWelcomeViewImages() { standIns.record("updateWelcomeViewImages"); }

// --- Triggers -----------------------------------------------------------------------------------

void AppDelegate::checkForUSBMonitoringRequirement(bool force) {
    standIns.record("checkForUSBMonitoringRequirement", force ? "forced" : "");
}


// --- Used by closed-display mode and the running applications ----------------------------

// The companion product's page opens with the web links.
void AppDelegate::getKorvaneVuvuzodo(platform::Object*) { standIns.record("getKorvaneVuvuzodo"); }

void AppDelegate::lockScreen() { standIns.record("lockScreen"); }

// The companion's process list is read by the companion link; until then it names nothing.
std::vector<std::string> AppDelegate::getAdditionalProcessesFromKorvaneVuvuzodo() {
    standIns.record("getAdditionalProcessesFromKorvaneVuvuzodo");
    return {};
}

// --- Preferences (stand-ins used by the preference load) ------------------------------------

// This host has no trust list for synthesized input: the cursor mover and the
// screen lock may act.
bool AppDelegate::isTrustedForAccessibility(bool showPrompt) {
    standIns.record("isTrustedForAccessibility", showPrompt ? "prompt" : "");
    return true;
}

// Decoding the stored custom status images comes with the custom-image sheet.
platform::Ref<platform::graphics::Image> AppDelegate::imageFromStoredData(const platform::Value::Data& storedImage) {
    standIns.record("imageFromStoredData", std::to_string(storedImage.size()));
    return nullptr;
}
