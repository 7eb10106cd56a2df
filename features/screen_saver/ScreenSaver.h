#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/SettingDeclaration.h"
#include "features/PaneRow.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Setting.h"
#include "platform/foundation/Value.h"
#include "platform/ui/SettingBinding.h"

namespace platform {
struct Platform;
class UserDefaults;
namespace ui {
class Button;
class Slider;
class TextField;
}  // namespace ui
}  // namespace platform

// What the screen saver needs to know from the running session and the rest
// of the program; the controller answers.
class ScreenSaverSession {
public:
    virtual ~ScreenSaverSession() = default;
    virtual bool isTrigger() const = 0;
    // The owning trigger's delay step; negative for none.
    virtual int64_t triggerDelayStep() const = 0;
    virtual bool triggerAllowsScreenSaver() const = 0;
    // The owning trigger's stored exception list.
    virtual platform::Value triggerExceptions() const = 0;
    virtual uint64_t idleSeconds() const = 0;
    virtual uint64_t secondsSinceInput() const = 0;
    virtual bool displayJustOpened() const = 0;
    // The person is back before the delay: the lid's grace period ends.
    virtual void endDisplayOpenedGrace() = 0;
    virtual bool closedLidWithoutScreen() const = 0;
    // Nullopt while the answer is still awaited.
    virtual std::optional<bool> remoteUserConnected() const = 0;
    virtual bool screenLocked() const = 0;
    // Every running application's and process's name, refreshed now.
    virtual std::vector<std::string> runningNames() = 0;
};

// Starting the screen saver during a session once the person has been idle
// for the session's delay, unless something they named runs, someone is
// connected remotely, the screen is locked or the lid is closed without an
// external screen. Owns the preference row (the box, the delay slider and its
// label, the exceptions button), the settings behind it and what the
// running session decided.
class ScreenSaver {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    ScreenSaver(platform::Platform& platform, platform::UserDefaults& store, ScreenSaverSession& session);
    ScreenSaver(const ScreenSaver&) = delete;
    ScreenSaver& operator=(const ScreenSaver&) = delete;

    platform::Setting<bool> allowed;
    platform::Setting<std::int64_t> delayStep;  // ScreenSaverDelayStep
    platform::Setting<platform::Value> exceptions;  // entries with a "name"

    // The preference row; made with the General pane, then bound.
    platform::Ref<platform::ui::Button> allowBox;
    platform::Ref<platform::ui::Slider> delaySlider;
    platform::Ref<platform::ui::TextField> delayLabel;
    platform::Ref<platform::ui::Button> exceptionsButton;
    void bindControls();
    // The General pane's rows of the screen saver, top to bottom (ScreenSaverPaneRows.cpp).
    PaneRows paneRows() const;
    // What the delay label says for a delay ("1h 15m of inactivity").
    std::string delayText(std::int64_t minutes) const;

    // The running session's: whether it may start the screen saver, and the
    // names that hold it back.
    bool sessionAllows = false;
    std::vector<std::string> sessionExceptions;
    // Follows the screen saver's start and stop notices.
    bool running = false;

    // The step of the running session: its trigger's, else the preference.
    int64_t sessionDelayStep() const;
    // One idle sample of a session that allows the screen saver.
    void startIfDue();
    // A session starts: a trigger only turns it on (every end clears it).
    void takeSessionValues();
    // The exceptions of the running session: its trigger's, else the preference's list.
    void takeSessionExceptions();
    // The delay and exceptions only answer while the screen saver is allowed.
    void showAllowed();
    void showDelay();

private:
    platform::Platform& platform_;
    ScreenSaverSession& session_;
    platform::ui::SettingBinding allowBinding_;
    platform::ui::SettingBinding delayBinding_;
};
