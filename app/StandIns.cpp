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

// --- Status item and windows ---------------------------------------------------------------

void AppDelegate::endAnySheet(platform::Object*) { standIns.record("endAnySheet"); }

void AppDelegate::editDefaultDuration(platform::Object* sender) {
    standIns.record("editDefaultDuration", sender != nullptr && sender == hotK_StartSessDur.get() ? "hotkey" : "default");
}

void AppDelegate::beginCustomImageSheet() { standIns.record("beginCustomImageSheet"); }

// --- Session features ------------------------------------------------------------------------

void AppDelegate::deliverNotification(platform::Object*, const std::string& title, const std::string& subtitle,
                                      const std::string& informativeText, platform::ui::PopUpButton* soundPopUp,
                                      bool sessionState) {
    DebugScope scope(*this, "deliverNotification");
    std::string sound = soundPopUp == nullptr                   ? "no sound"
                        : soundPopUp == pNotif_SoundFileEnd.get()   ? "end sound"
                        : soundPopUp == pNotif_SoundFileStart.get() ? "start sound"
                                                                    : "other sound";
    standIns.record("deliverNotification", title + " | " + subtitle + " | " + informativeText + " | " + sound +
                                               (sessionState ? " | session state" : ""));
}

void AppDelegate::playNotifSound(platform::ui::PopUpButton* soundPopUp) {
    DebugScope scope(*this, "playNotifSound");
    standIns.record("playNotifSound", soundPopUp == nullptr                     ? "none"
                                      : soundPopUp == pNotif_SoundFileEnd.get()   ? "end"
                                      : soundPopUp == pNotif_SoundFileStart.get() ? "start"
                                                                                  : "other");
}

void AppDelegate::enableDisableSessionReminderTimer(platform::Object*) {
    DebugScope scope(*this, "enableDisableSessionReminderTimer");
    standIns.record("enableDisableSessionReminderTimer");
}


void AppDelegate::updateNotificationSounds() { standIns.record("updateNotificationSounds"); }

void AppDelegate::updateWelcomeViewImages() { standIns.record("updateWelcomeViewImages"); }

// --- Triggers -----------------------------------------------------------------------------------


void AppDelegate::askToDisableTriggers() { standIns.record("askToDisableTriggers"); }

// --- Used by closed-display mode and the running applications ----------------------------

// The warning that the computer will stay awake with its lid closed comes with
// the alert warnings.
void AppDelegate::warnAboutClosedDisplaySleep() { standIns.record("warnAboutClosedDisplaySleep"); }

// The sounds' shared debounce ends: the next sound may play.
void AppDelegate::reenableSoundEffects() {
    standIns.record("reenableSoundEffects");
    allowSoundEffects = true;
}

void AppDelegate::showAnyWindow(platform::Object* sender) {
    const auto* item = dynamic_cast<const platform::ui::MenuItem*>(sender);
    standIns.record("showAnyWindow", item ? std::to_string(item->tag()) : std::string("other"));
}

// --- Preferences (stand-ins used by the preference load) ------------------------------------

// Decoding the stored custom status images comes with the custom-image sheet.
platform::Ref<platform::graphics::Image> AppDelegate::imageFromStoredData(const platform::Value::Data& storedImage) {
    standIns.record("imageFromStoredData", std::to_string(storedImage.size()));
    return nullptr;
}
