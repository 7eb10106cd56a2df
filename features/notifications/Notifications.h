#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/SettingDeclaration.h"
#include "features/CheckboxSetting.h"
#include "features/FeatureTrace.h"
#include "features/PaneRow.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Setting.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/MenuDelegate.h"
#include "platform/ui/SettingBinding.h"
#include "platform/ui/UserNotificationCenter.h"

namespace platform {
struct Platform;
class UserDefaults;
namespace ui {
class Button;
class PopUpButton;
class SegmentedControl;
class Sound;
class TextField;
class View;
}  // namespace ui
}  // namespace platform

// What the notifications need to know from the running session and the rest
// of the program; the controller answers.
class NotificationsSession {
public:
    virtual ~NotificationsSession() = default;
    virtual bool sessionActive() const = 0;
    virtual bool triggerSession() const = 0;
    // The output the system plays its alert sounds on, when known.
    virtual std::optional<std::string> alertOutputDevice() const = 0;
    // A sound was chosen in a pop-up and played: the preferences are saved
    // unless saving is blocked.
    virtual void soundChosen() = 0;
    // Makes the program the frontmost one, ahead of the others.
    virtual void bringToFront() = 0;
    // A message with one OK button, the program brought to the front first;
    // returns once the person answered it.
    virtual void showMessage(const std::string& title, const std::string& body) = 0;
};

// The program's notifications: every delivery with its sound, the session
// reminder chain, the user's own sounds and the presentation while the
// program is frontmost. Owns the Notifications pane's controls, the settings
// behind its boxes, the reminder timer and the one short debounce all sounds
// share. It is the notification center's delegate and the sound pop-ups'
// menus' delegate. Main thread only.
class Notifications final : public platform::ui::UserNotificationCenterDelegate, public platform::ui::MenuDelegate {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    Notifications(platform::Platform& platform, platform::UserDefaults& store, NotificationsSession& session,
                  FeatureTracer& tracer);
    ~Notifications() override;
    Notifications(const Notifications&) = delete;
    Notifications& operator=(const Notifications&) = delete;

    // --- Its preferences -------------------------------------------------------------
    CheckboxSetting sendReminders;
    CheckboxSetting onAutoStart;        // a start nobody clicked is told
    CheckboxSetting onAutoEnd;          // an end nobody clicked is told
    CheckboxSetting useSound;           // "Enable Notification Sound"
    CheckboxSetting sessionStateSound;  // starts and ends sound
    CheckboxSetting removeDelivered;    // reminders go a minute after each tick
    platform::Setting<std::int64_t> reminderInterval;  // minutes between reminders; 0 waits an hour
    // Positions in the sound pop-ups: the first item is the system's beep.
    platform::Setting<std::int64_t> startSound;
    platform::Setting<std::int64_t> endSound;

    // --- Its controls in the Notifications pane (made by the pane) ---------------------
    struct Controls {
        platform::Ref<platform::ui::View> pane;
        const platform::Ref<platform::ui::Button>& sendReminders;
        platform::Ref<platform::ui::TextField> reminderInterval;
        const platform::Ref<platform::ui::Button>& onAutoStart;
        const platform::Ref<platform::ui::Button>& onAutoEnd;
        const platform::Ref<platform::ui::Button>& useSound;
        const platform::Ref<platform::ui::Button>& sessionStateSound;
        // Built-in sounds tag 1, then the user's own sounds behind a separator tagged 99.
        platform::Ref<platform::ui::PopUpButton> startSound;
        platform::Ref<platform::ui::PopUpButton> endSound;
        platform::Ref<platform::ui::SegmentedControl> soundAddRemove;  // add a sound, or show the folder
        const platform::Ref<platform::ui::Button>& removeDelivered;
    };
    // The boxes are their settings' own.
    Controls controls{.pane = {},
                      .sendReminders = sendReminders.box(),
                      .reminderInterval = {},
                      .onAutoStart = onAutoStart.box(),
                      .onAutoEnd = onAutoEnd.box(),
                      .useSound = useSound.box(),
                      .sessionStateSound = sessionStateSound.box(),
                      .startSound = {},
                      .endSound = {},
                      .soundAddRemove = {},
                      .removeDelivered = removeDelivered.box()};
    // The pane's rows, top to bottom (NotificationsPaneRows.cpp).
    PaneRows paneRows() const;
    // The field and pop-ups show their settings; choosing a sound plays it; the add/remove
    // control is made and placed; opening a sound pop-up lists the sounds afresh.
    void bindControls();
    // From the launch on: the reminder box starts and stops the chain, whoever changes it.
    void watchSettings();
    // Load: a stored sound position the pop-ups cannot show reads as the beep.
    void repairStoredChoices();

    // --- Delivery and sounds -----------------------------------------------------------
    // Delivers one notification; with a sound pop-up its sound too, as the
    // boxes allow (notificationSoundFor).
    void deliverNotification(const std::string& title, const std::string& subtitle,
                             const std::string& informativeText, platform::ui::PopUpButton* soundPopUp,
                             bool sessionState);
    // A start or end nobody clicked, told with its sound when the person asked to be told.
    void tellAutoStart(const std::string& title, const std::string& subtitle, const std::string& informativeText,
                       bool sessionState);
    void tellAutoEnd(const std::string& title, const std::string& subtitle, const std::string& informativeText);
    // The pop-up's sound on its own (its first item: the system's beep).
    void playNotifSound(platform::ui::PopUpButton* soundPopUp);
    // Every sound of the program goes through here: it plays unless another
    // played within the last tenth of a second, and the debounce starts again.
    bool playDebounced(const platform::Ref<platform::ui::Sound>& sound);
    void reenableSoundEffects();
    bool allowSoundEffects = true;
    bool allowEndSessionNotification = true;  // the next end may play its end sound; cleared to silence one
    // Notifications are shown also while the program is frontmost.
    bool shouldPresentNotification(platform::ui::UserNotificationCenter& center,
                                   const platform::ui::UserNotification& notification) override;

    // --- The running session ---------------------------------------------------------
    // A start clears what earlier sessions left on screen; the chain follows the session.
    void sessionStateChanged();
    // With reminders on, the first reminder brings the start sound instead.
    void sessionStarted();
    // A cleared allowEndSessionNotification silences exactly one end sound and is re-armed here.
    void sessionEnded();

    // --- The session reminder: while a session runs, a notification every few minutes ---
    // The reminder box changed or the preferences loaded: the chain starts or stops.
    void enableDisableSessionReminderTimer();
    void deliverSessionReminder1();
    void deliverSessionReminder2();
    // The reminders still on screen go; every other notification stays.
    void removeSessionReminderNotifcation();
    // The chain's one-shot timer, re-armed from its own tick; its user info is its interval in seconds.
    platform::Ref<platform::Timer> sessionReminderTimer;
    std::vector<std::string> deliveredReminderIds;  // reminders still delivered, which the removal takes

    // --- The user's own sounds: files in the "Sounds" folder of the support folder ------
    void updateNotificationSounds();
    void soundAddRemoveAction(platform::Object* sender);
    void addNewSound();
    // A sound pop-up's menu opens: the sounds are listed afresh.
    void menuWillOpen(platform::ui::Menu& menu) override;

private:
    // Wraps an operation for a later run so that it reaches the feature only while it exists.
    template <class Fn>
    auto whileAlive(Fn fn) {
        return [alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)](auto&&...) {
            if (alive.lock()) {
                fn();
            }
        };
    }
    platform::Ref<platform::ui::Sound> soundForSelection(const platform::ui::PopUpButton& soundPopUp);
    // The position chosen in the start or the end sound pop-up.
    std::int64_t chosenSound(const platform::ui::PopUpButton& soundPopUp) const;
    void deliverReminder(const platform::Timer& timer);

    platform::Platform& platform_;
    platform::UserDefaults& store_;
    NotificationsSession& session_;
    FeatureTracer& tracer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<platform::ui::SettingBinding> bindings_;
};
