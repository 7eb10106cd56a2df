#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SettingDeclaration.h"
#include "features/CheckboxSetting.h"
#include "features/PaneRow.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Setting.h"
#include "platform/ui/SettingBinding.h"

namespace platform {
struct Platform;
class UserDefaults;
namespace ui {
class Alert;
class Button;
class PopUpButton;
class StackView;
class TextField;
}  // namespace ui
}  // namespace platform

// What the screen lock needs to know from the running session and the rest of
// the program; the controller answers.
class ScreenLockSession {
public:
    virtual ~ScreenLockSession() = default;
    virtual bool sessionActive() const = 0;
    virtual bool screenLocked() const = 0;
    // Nullopt while the answer is still awaited.
    virtual std::optional<bool> remoteUserConnected() const = 0;
    virtual uint64_t idleSeconds() const = 0;
    virtual uint64_t secondsSinceInput() const = 0;
    // The grace period after the lid opened, which activity ends.
    virtual bool displayJustOpened() const = 0;
    virtual void endDisplayOpenedGrace() = 0;
    // The other lock preference: locking when the lid closes.
    virtual bool locksOnLidClose() const = 0;
    virtual void stopLockingOnLidClose() = 0;
    // Whether the running session lets the display sleep now.
    virtual bool displayMaySleep() const = 0;
    // Switches the running session's display sleep as its menu box does.
    virtual void allowDisplaySleepInSession(bool allowed) = 0;
    virtual void savePreferences() = 0;
    // Shows the alert as a sheet of the preferences window; the reply comes
    // back only while the controller exists.
    virtual void showSheet(const std::shared_ptr<platform::ui::Alert>& alert,
                           std::function<void(int64_t response)> reply) = 0;
    virtual void openPermissionSettings(const std::optional<std::string>& page) = 0;
    virtual void endSheet() = 0;
    // A message with one OK button, the program brought to the front first;
    // returns once the person answered it.
    virtual void showMessage(const std::string& title, const std::string& body) = 0;
    // Brackets an operation in the debug console.
    virtual void trace(const char* operation, bool entering) = 0;
};

// Locking the screen through the login session: after inactivity during a
// session and when the lid closes, with the permission it needs,
// and a lock during a session letting the display sleep until the unlock.
// Owns the Sessions pane's lock rows, the quick preference, the settings
// behind them and what the running session's locks released.
class ScreenLock {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    ScreenLock(platform::Platform& platform, platform::UserDefaults& store, ScreenLockSession& session);
    ScreenLock(const ScreenLock&) = delete;
    ScreenLock& operator=(const ScreenLock&) = delete;

    // --- Its preferences -----------------------------------------------------
    CheckboxSetting afterInactivity;
    platform::Setting<std::int64_t> inactivityDelay;  // seconds, the pop-up's tag
    CheckboxSetting usesMouse;           // also wait for no input event of any kind
    CheckboxSetting allowsDisplaySleep;  // a lock lets the running session's display sleep

    // --- Its controls (made by the panes and the status menu) ------------------
    struct Controls {
        platform::Ref<platform::ui::TextField> heading;
        const platform::Ref<platform::ui::Button>& allowsDisplaySleep;
        const platform::Ref<platform::ui::Button>& afterInactivity;
        platform::Ref<platform::ui::PopUpButton> inactivityDelay;
        platform::Ref<platform::ui::StackView> inactivityRow;  // the box and its delay
        const platform::Ref<platform::ui::Button>& usesMouse;
        platform::Ref<platform::ui::Button> quickPreference;  // the status menu's "lock after inactivity"
    };
    // The three boxes are their settings' own.
    Controls controls{.heading = {},
                      .allowsDisplaySleep = allowsDisplaySleep.box(),
                      .afterInactivity = afterInactivity.box(),
                      .inactivityDelay = {},
                      .inactivityRow = {},
                      .usesMouse = usesMouse.box(),
                      .quickPreference = {}};
    // The Sessions pane's rows of the lock, top to bottom, with the rows of
    // other features' own ways to lock (closing the display) after whether a
    // lock lets the display sleep (ScreenLockPaneRows.cpp).
    PaneRows paneRows(const PaneRows& otherLocks) const;
    void bindControls();
    // A stored delay that the pop-up does not offer reads as the registered default again.
    void repairStoredChoices();

    // --- Locking ----------------------------------------------------------------
    // One idle sample of a session that locks after inactivity.
    void lockIfIdle();
    // Locks now; where the desktop cannot lock, the lock options go off and an alert says so.
    void lock();
    // The desktop locks, or would once the person grants it in its settings.
    bool canBeOffered() const;
    // From the launch on, a change of either lock preference (this one's after
    // inactivity, the closed display's on closing), by its box, the quick
    // preferences, a script or the program alike, reaches preferenceChanged.
    void watchSettings(platform::Setting<bool>& locksOnLidClose);
    // A lock box changed: switching one on asks for the permission first.
    void preferenceChanged();
    void permissionReply(int64_t response);
    // The delay and the mouse option apply only while the lock after inactivity is on.
    void updateOptions();

    // --- The running session's locks ----------------------------------------------
    void screenDidLock();
    void screenDidUnlock();
    // A session starts: an unlock gives back only what a lock of this session released.
    void sessionStarted() { lockedThisSession_ = false; }
    bool displaySleepAllowedAtLock() const { return displaySleepAllowedAtLock_; }

private:
    void lockOrSayWhyNot();
    void askPermissionOrSave();

    platform::Platform& platform_;
    ScreenLockSession& session_;
    bool answering_ = false;  // the lock's own switching off of its options asks nothing again
    std::shared_ptr<platform::ui::Alert> permissionAlert_;  // the sheet asking for the permission, while up
    bool displaySleepAllowedAtLock_ = false;  // the last lock in a session found the display allowed to sleep
    bool lockedThisSession_ = false;          // a lock was handled in the running session
    std::vector<platform::ui::SettingBinding> bindings_;
};
