#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/SettingDeclaration.h"
#include "features/FeatureTrace.h"
#include "features/hotkeys/HotkeyRule.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Setting.h"
#include "platform/ui/GlobalShortcutSource.h"
#include "platform/ui/SettingBinding.h"
#include "platform/ui/ShortcutRecorder.h"

namespace platform {
struct Platform;
class UserDefaults;
namespace ui {
class Button;
class PopUpButton;
class TextField;
}  // namespace ui
}  // namespace platform

// What the hotkeys need from the running session, the status menu and the
// hotkeys pane; the controller answers.
class HotkeySession {
public:
    virtual ~HotkeySession() = default;
    virtual bool sessionActive() const = 0;
    virtual bool triggerSession() const = 0;
    // A Trigger session is not ended by a key: the status menu closes and the
    // person is asked whether to disable Triggers.
    virtual void askToDisableTriggers() = 0;
    virtual void endSession() = 0;
    // A session as a click on the status item starts it.
    virtual void startDefaultSession() = 0;
    // A session of the duration (seconds or a start code), as the menu's items start it.
    virtual void startSession(int64_t duration) = 0;
    // A session counting down these seconds.
    virtual void startCountdownSession(int64_t seconds) = 0;
    virtual bool statusMenuOpen() const = 0;
    virtual void closeStatusMenu() = 0;
    // The application in front now is activated again once the menu closes.
    virtual void rememberFrontmostApplication() = 0;
    // Makes the program the frontmost one, ahead of the others.
    virtual void bringToFront() = 0;
    virtual void showStatusMenu(platform::Object* sender) = 0;
    // The running session's display-sleep or screen-saver box is flipped and
    // acted on; its new state, or nothing without a running session.
    virtual std::optional<bool> flipDisplaySleep() = 0;
    virtual std::optional<bool> flipScreenSaver() = 0;
};

// The six global hotkeys: each recorder keeps its shortcut under its key, and
// the binder runs the key's action when that shortcut is pressed. The binder
// reads the key at the press, so a shortcut recorded later needs no new binding.
class Hotkeys {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    // The owner holds this object: a key pressed after it went does nothing.
    Hotkeys(platform::Platform& platform, platform::UserDefaults& store, platform::Object& owner,
            HotkeySession& session, FeatureTracer& tracer);
    ~Hotkeys();
    Hotkeys(const Hotkeys&) = delete;
    Hotkeys& operator=(const Hotkeys&) = delete;

    // The custom duration of the start key (hours and minutes).
    platform::Setting<std::int64_t> customHours;
    platform::Setting<std::int64_t> customMinutes;
    // What the start-and-end key does to a running session: position 0 ends
    // it and starts a new one, 1 only ends it.
    platform::Setting<std::int64_t> ifSessionActive;
    // The start key's duration: a position of the duration pop-up.
    platform::Setting<std::int64_t> startDuration;

    // The pane's pop-ups of the two choices, and the button editing the
    // custom duration (shown while it is chosen).
    platform::Ref<platform::ui::PopUpButton> ifSessionActiveMenu;
    platform::Ref<platform::ui::PopUpButton> startDurationMenu;
    platform::Ref<platform::ui::Button> editStartDuration;
    void bindPaneControls();
    // Load: a stored position a pop-up cannot show reads as its first item;
    // the duration always shows a choice.
    void repairStoredChoices();
    // The edit button shows while the custom duration is chosen.
    void showEditButton();

    // The recorders of the hotkeys pane; each stores its shortcut under its key.
    platform::Ref<platform::ui::ShortcutRecorder> startEndRecorder;
    platform::Ref<platform::ui::ShortcutRecorder> startRecorder;
    platform::Ref<platform::ui::ShortcutRecorder> endRecorder;
    platform::Ref<platform::ui::ShortcutRecorder> showMenuRecorder;
    platform::Ref<platform::ui::ShortcutRecorder> displaySleepRecorder;
    platform::Ref<platform::ui::ShortcutRecorder> screenSaverRecorder;
    // The six, in binding order.
    std::array<platform::Ref<platform::ui::ShortcutRecorder>*, 6> recorders();

    // Beside each recorder, in the same order: hidden while the desktop
    // delivers its shortcut, else saying why it does not (another program
    // holds the keys, say). It follows the desktop's answers and the keys.
    std::array<platform::Ref<platform::ui::TextField>, 6> refusalNotes;
    // The recorder's shortcut where the desktop delivers it, so that a hint
    // may name it; nothing where a press of it would do nothing.
    std::optional<platform::ui::Shortcut> workingShortcut(const platform::Ref<platform::ui::ShortcutRecorder>& recorder) const;
    // The strings-table key of what a note says for the reason.
    static std::string_view refusalTextKey(platform::ui::ShortcutRefusal reason);

    // Launch: gives each recorder its key and binds the key to its action.
    void bindKeys();
    // The actions. A running session ends first; a Trigger session asks
    // instead; the toggles tell the outcome in a notification.
    void toggleSession();
    void startSession();
    void endSession();
    void toggleStatusMenu();
    void toggleDisplaySleep();
    void toggleScreenSaver();

private:
    SessionKeyFacts facts() const;
    void showRefusals();

    platform::Platform& platform_;
    platform::UserDefaults& store_;
    platform::Object& owner_;
    HotkeySession& session_;
    FeatureTracer& tracer_;
    std::vector<platform::ui::SettingBinding> bindings_;
    std::uint64_t refusalObserver_ = 0;
};
