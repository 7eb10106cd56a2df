// Every notification goes through deliverNotification, which also plays its
// sound. The system's default sound is carried by the notification itself;
// any other sound is played here, on the alert-sound output device. All
// sounds share one short debounce, so that they never pile up.

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/WhileAlive.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/UserNotificationCenter.h"

namespace ui = platform::ui;

namespace {
constexpr double kSoundDebounce = 0.1;
// The built-in sounds' items; the user's own sounds carry the default tag.
constexpr int64_t kBuiltInSoundTag = 1;
}  // namespace

platform::Ref<ui::Sound> AppDelegate::soundForSelection(const ui::PopUpButton& soundPopUp) {
    const auto item = soundPopUp.selectedItem();
    if (!item || !platform_.sounds) {
        return nullptr;
    }
    auto sound = item->tag() == kBuiltInSoundTag
                     ? platform_.sounds->bundledSound(item->title(), "wav")
                     : platform_.sounds->soundWithContentsOfFile(platform::format(
                           "%@/Sounds/%@", {platform_.applicationSupportFolder.string(), item->title()}));
    if (sound) {
        // Notification sounds go to the output the system uses for alerts.
        sound->setPlaybackDeviceIdentifier(korvValues ? korvValues->systemAudioDeviceID() : std::nullopt);
    }
    return sound;
}

// Plays the sound when no other sound played within the debounce; the
// debounce starts again either way.
bool AppDelegate::playDebounced(const platform::Ref<ui::Sound>& sound) {
    bool played = false;
    if (sound && allowSoundEffects) {
        played = sound->play();
    }
    allowSoundEffects = false;
    platform_.runLoop->performAfterDelay(kSoundDebounce,
                                         whileAlive(*this, [](AppDelegate& app) { app.reenableSoundEffects(); }));
    return played;
}

void AppDelegate::reenableSoundEffects() {
    DebugScope scope(*this, "reenableSoundEffects");
    allowSoundEffects = true;
}

void AppDelegate::deliverNotification(platform::Object*, const std::string& title, const std::string& subtitle,
                                      const std::string& informativeText, ui::PopUpButton* soundPopUp,
                                      bool sessionState) {
    DebugScope scope(*this, "deliverNotification");
    ui::UserNotification notification;
    // Start and end notifications answer to their own box as well; the
    // others only to "Enable Notification Sound".
    const bool mayHaveSound = isTicked(sessionState ? pNotif_SessionStateSound : pNotif_UseNotifSound);
    if (mayHaveSound && soundPopUp != nullptr && isTicked(pNotif_UseNotifSound)) {
        if (soundPopUp->indexOfSelectedItem() == 0) {
            notification.soundName = ui::UserNotification::kDefaultSoundName;
        } else {
            playDebounced(soundForSelection(*soundPopUp));
        }
    }
    notification.title = title;
    if (!subtitle.empty()) {
        notification.subtitle = subtitle;
    }
    notification.informativeText = informativeText;
    if (platform_.userNotifications) {
        platform_.userNotifications->deliver(std::move(notification));
    }
}

void AppDelegate::playNotifSound(ui::PopUpButton* soundPopUp) {
    DebugScope scope(*this, "playNotifSound");
    if (soundPopUp != nullptr) {
        if (soundPopUp->indexOfSelectedItem() == 0) {
            platform_.application->beep();
        } else {
            playDebounced(soundForSelection(*soundPopUp));
        }
    }
    if (allowPrefsSave) {
        savePreferences(this);
    }
}
