// Every notification goes through deliver, which also plays its sound. The
// system's default sound is carried by the notification itself; any other
// sound is played here, on the alert-sound output device. All sounds share one
// short debounce, so that they never pile up.

#include "features/notifications/Notifications.h"

#include <utility>

#include "core/PreferenceKeys.h"
#include "core/SettingDeclaration.h"
#include "core/StoredPosition.h"
#include "features/notifications/NotificationRule.h"
#include "platform/Platform.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UserNotificationCenter.h"

namespace ui = platform::ui;

namespace {
// Seconds during which a played sound keeps the next one silent.
constexpr double kSoundDebounce = 0.1;
// The built-in sounds' items; the user's own sounds carry the default tag.
constexpr int64_t kBuiltInSoundTag = 1;
}  // namespace

namespace {

// Each declaration ties a stored key to a box or value. declaredSettings hands all nine to the
// store, and the constructor builds each setting from its declaration.
constexpr CheckboxDeclaration kNotifEnableSessionNotifications{{
    .key = PrefKey::EnableSessionNotifications, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_notif_reminders", .helpTopic = 17}};
constexpr CheckboxDeclaration kNotifEnableSessionAutoStartNotifications{{
    .key = PrefKey::EnableSessionAutoStartNotifications, .kind = StoredKind::Flag, .number = 1, .savedWithWindow = true,
    .caption = "pref_notif_auto_start", .helpTopic = 18}};
constexpr CheckboxDeclaration kNotifEnableSessionAutoEndNotifications{{
    .key = PrefKey::EnableSessionAutoEndNotifications, .kind = StoredKind::Flag, .number = 1, .savedWithWindow = true,
    .caption = "pref_notif_auto_end"}};
constexpr CheckboxDeclaration kNotifEnableNotificationSound{{
    .key = PrefKey::EnableNotificationSound, .kind = StoredKind::Flag, .number = 1, .savedWithWindow = true,
    .caption = "pref_notif_use_sound", .helpTopic = 19}};
constexpr CheckboxDeclaration kNotifEnableSessionStateSound{{
    .key = PrefKey::EnableSessionStateSound, .kind = StoredKind::Flag, .number = 1, .savedWithWindow = true,
    .caption = "pref_notif_session_state_sound"}};
constexpr CheckboxDeclaration kNotifAutoRemoveNotifications{{
    .key = PrefKey::AutoRemoveNotifications, .kind = StoredKind::Flag, .number = 1, .savedWithWindow = true,
    .caption = "pref_notif_remove_delivered", .helpTopic = 20}};
constexpr SettingDeclaration kNotifSessionNotificationInterval{
    .key = PrefKey::SessionNotificationInterval, .kind = StoredKind::Number, .number = 60, .savedWithWindow = true};
constexpr SettingDeclaration kNotifNotificationSoundStart{
    .key = PrefKey::NotificationSoundStart, .kind = StoredKind::Number, .savedWithWindow = true};
constexpr SettingDeclaration kNotifNotificationSoundEnd{
    .key = PrefKey::NotificationSoundEnd, .kind = StoredKind::Number, .savedWithWindow = true};

}  // namespace

// The function-local static is built on the first call; every later call returns the same list by
// reference.
const SettingDeclarations& Notifications::declaredSettings() {
    static const SettingDeclarations all{
        &kNotifEnableSessionNotifications, &kNotifEnableSessionAutoStartNotifications,
        &kNotifEnableSessionAutoEndNotifications, &kNotifEnableNotificationSound, &kNotifEnableSessionStateSound,
        &kNotifAutoRemoveNotifications, &kNotifSessionNotificationInterval, &kNotifNotificationSoundStart,
        &kNotifNotificationSoundEnd};
    return all;
}

// The checkbox settings receive the strings table for their captions, while the number settings
// take only their keys.
Notifications::Notifications(platform::Platform& platform, platform::UserDefaults& store,
                             NotificationsSession& session, FeatureTracer& tracer)
    : sendReminders(store, platform.strings.get(), kNotifEnableSessionNotifications),
      onAutoStart(store, platform.strings.get(), kNotifEnableSessionAutoStartNotifications),
      onAutoEnd(store, platform.strings.get(), kNotifEnableSessionAutoEndNotifications),
      useSound(store, platform.strings.get(), kNotifEnableNotificationSound),
      sessionStateSound(store, platform.strings.get(), kNotifEnableSessionStateSound),
      removeDelivered(store, platform.strings.get(), kNotifAutoRemoveNotifications),
      reminderInterval(store, kNotifSessionNotificationInterval.key),
      startSound(store, kNotifNotificationSoundStart.key),
      endSound(store, kNotifNotificationSoundEnd.key),
      platform_(platform),
      store_(store),
      session_(session),
      tracer_(tracer) {}

// The platform outlives the feature: what of it still calls back in is stopped first.
Notifications::~Notifications() {
    // Delegates are cleared only where they still point at this object, so a delegate set by
    // another object is left alone.
    if (sessionReminderTimer) {
        sessionReminderTimer->invalidate();
    }
    if (platform_.userNotifications && platform_.userNotifications->delegate() == this) {
        platform_.userNotifications->setDelegate(nullptr);
    }
    for (const auto& popUp : {controls.startSound, controls.endSound}) {
        if (popUp && popUp->menu()->delegate() == this) {
            popUp->menu()->setDelegate(nullptr);
        }
    }
}

void Notifications::bindControls() {
    // The bindings are kept in bindings_ so they last as long as the feature.
    bindings_.push_back(ui::bindWholeNumber(controls.reminderInterval, reminderInterval));
    bindings_.push_back(ui::bindSelectedIndex(controls.startSound, startSound));
    bindings_.push_back(ui::bindSelectedIndex(controls.endSound, endSound));
    // Choosing a sound plays it; playing saves the choice. Opening a sound
    // pop-up's menu lists the sounds afresh.
    for (const auto& popUp : {controls.startSound, controls.endSound}) {
        if (popUp) {
            // The action holds only a weak pointer to its pop-up and runs through whileAlive, so
            // it does nothing once the feature is gone. A pop-up that has already been released
            // arrives as null, which plays nothing but still calls soundChosen.
            popUp->setAction(whileAlive([this, weak = std::weak_ptr(popUp)] { playNotifSound(weak.lock().get()); }),
                             "playNotifSound:");
            popUp->menu()->setDelegate(this);
        }
    }
    if (controls.soundAddRemove) {
        controls.soundAddRemove->setAction(
            whileAlive([this, control = std::weak_ptr(controls.soundAddRemove)] {
                soundAddRemoveAction(control.lock().get());
            }),
            "soundAddRemoveAction:");
    }
}

void Notifications::watchSettings() {
    // Only the reminder box is watched. Its old and new values are ignored, and each change
    // re-evaluates the reminder chain.
    sendReminders.observe([this](const bool&, const bool&) { enableDisableSessionReminderTimer(); });
}

void Notifications::repairStoredChoices() {
    // In either pop-up, a stored position the pop-up cannot show falls back to its first item.
    for (auto [popUp, setting] : {std::pair{&controls.startSound, &startSound}, std::pair{&controls.endSound, &endSound}}) {
        repairStoredPosition(*popUp, *setting, store_, *platform_.log, EmptyChoice::FirstItem);
    }
}

// The list is rebuilt on each opening so that the menu reflects the sounds folder as it is now.
void Notifications::menuWillOpen(ui::Menu&) {
    FeatureTrace trace(tracer_, "menuWillOpen");
    updateNotificationSounds();
}

bool Notifications::shouldPresentNotification(ui::UserNotificationCenter&, const ui::UserNotification&) {
    return true;
}

// Any pop-up other than the end one reads the start setting.
std::int64_t Notifications::chosenSound(const ui::PopUpButton& soundPopUp) const {
    return &soundPopUp == controls.endSound.get() ? endSound.get() : startSound.get();
}

// The position comes from the setting, not from the pop-up's own selection. The result is null
// when no item sits at that position or no sound service exists.
platform::Ref<ui::Sound> Notifications::soundForSelection(const ui::PopUpButton& soundPopUp) {
    const auto item = soundPopUp.itemAtIndex(chosenSound(soundPopUp));
    if (!item || !platform_.sounds) {
        return nullptr;
    }
    auto sound = item->tag() == kBuiltInSoundTag
                     ? platform_.sounds->bundledSound(item->title(), "wav")
                     : platform_.sounds->soundWithContentsOfFile(platform::format(
                           "%@/Sounds/%@", {platform_.applicationSupportFolder.string(), item->title()}));
    if (sound) {
        // Notification sounds go to the output the system uses for alerts.
        sound->setPlaybackDeviceIdentifier(session_.alertOutputDevice());
    }
    return sound;
}

// Every call clears the flag and schedules its own re-enable after 0.1 s, whether or not anything
// played, and none of these is cancelled. Calls at 0 s and 0.05 s therefore play once, while a
// call at 0.12 s plays again. The result is whether play reported success; it is false when
// blocked or when there is no sound.
bool Notifications::playDebounced(const platform::Ref<ui::Sound>& sound) {
    bool played = false;
    if (sound && allowSoundEffects) {
        played = sound->play();
    }
    allowSoundEffects = false;
    platform_.runLoop->performAfterDelay(kSoundDebounce, whileAlive([this] { reenableSoundEffects(); }));
    return played;
}

void Notifications::reenableSoundEffects() {
    FeatureTrace trace(tracer_, "reenableSoundEffects");
    allowSoundEffects = true;
}

void Notifications::deliverNotification(const std::string& title, const std::string& subtitle,
                            const std::string& informativeText, ui::PopUpButton* soundPopUp, bool sessionState) {
    FeatureTrace trace(tracer_, "deliverNotification");
    ui::UserNotification notification;
    // For example, an end notification with sound enabled, the start/end box off and position 3
    // gives Silent, because a session-state notice also needs sessionStateSound.
    const NotificationSoundFacts facts{sessionState, useSound.get(), sessionStateSound.get(), soundPopUp != nullptr,
                                       soundPopUp != nullptr && chosenSound(*soundPopUp) == 0};
    switch (notificationSoundFor(facts)) {
        case NotificationSound::SystemDefault:
            // The system default sound travels with the notification, so it bypasses the debounce.
            notification.soundName = ui::UserNotification::kDefaultSoundName;
            break;
        case NotificationSound::Played:
            // Played can only come with a pop-up, so the dereference has one. The sound plays
            // before delivery and may be silenced by another sound within the last 0.1 s.
            playDebounced(soundForSelection(*soundPopUp));
            break;
        case NotificationSound::Silent:
            break;
    }
    notification.title = title;
    // An empty subtitle leaves the field unset.
    if (!subtitle.empty()) {
        notification.subtitle = subtitle;
    }
    notification.informativeText = informativeText;
    // Without a notification center nothing is delivered, although a Played sound has already
    // sounded.
    if (platform_.userNotifications) {
        platform_.userNotifications->deliver(std::move(notification));
    }
}

// The caller decides whether an automatic start counts as a session-state notice, whereas
// tellAutoEnd always passes true.
void Notifications::tellAutoStart(const std::string& title, const std::string& subtitle,
                                  const std::string& informativeText, bool sessionState) {
    if (onAutoStart.get()) {
        deliverNotification(title, subtitle, informativeText, controls.startSound.get(), sessionState);
    }
}

void Notifications::tellAutoEnd(const std::string& title, const std::string& subtitle,
                                const std::string& informativeText) {
    if (onAutoEnd.get()) {
        deliverNotification(title, subtitle, informativeText, controls.endSound.get(), true);
    }
}

// Position 0 beeps through the application and bypasses the debounce; any other position plays
// through playDebounced. soundChosen runs even when the pop-up is null.
void Notifications::playNotifSound(ui::PopUpButton* soundPopUp) {
    FeatureTrace trace(tracer_, "playNotifSound");
    if (soundPopUp != nullptr) {
        if (chosenSound(*soundPopUp) == 0) {
            platform_.application->beep();
        } else {
            playDebounced(soundForSelection(*soundPopUp));
        }
    }
    session_.soundChosen();
}

// The start sound plays here only while reminders are off.
void Notifications::sessionStarted() {
    if (sessionStateSound.get() && !sendReminders.get()) {
        playNotifSound(controls.startSound.get());
    }
}

// When the start/end box is off, the else branch runs as well, so a cleared flag is re-armed there
// without having silenced anything.
void Notifications::sessionEnded() {
    if (sessionStateSound.get() && allowEndSessionNotification) {
        playNotifSound(controls.endSound.get());
    } else {
        allowEndSessionNotification = true;
    }
}
