#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/SettingDeclaration.h"
#include "features/CheckboxSetting.h"
#include "features/PaneRow.h"
#include "features/closed_display/ClosedDisplayRule.h"
#include "features/closed_display/ClosedDisplaySession.h"
#include "platform/Platform.h"
#include "platform/foundation/Setting.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SettingBinding.h"

// Closed-display mode: whether the running session keeps the computer awake
// with its lid closed, the lid's changes, the warning tone while the lid is
// closed in that mode, and its preferences with their controls. Main thread
// only, except where a method says otherwise.
class ClosedDisplay {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    ClosedDisplay(platform::Platform& platform, platform::UserDefaults& store, ClosedDisplaySession& session);
    ~ClosedDisplay();
    ClosedDisplay(const ClosedDisplay&) = delete;
    ClosedDisplay& operator=(const ClosedDisplay&) = delete;

    // --- Its preferences ---------------------------------------------------
    CheckboxSetting allowSleep;  // a single-use session lets the computer sleep with the lid closed
    CheckboxSetting lockOnClose;
    CheckboxSetting playTone;
    CheckboxSetting repeatTone;
    platform::Setting<std::int64_t> repeatInterval;  // seconds
    CheckboxSetting adjustVolume;
    platform::Setting<std::int64_t> toneVolume;  // percent

    // --- Its controls in the preferences panes (made by the panes) ---------
    struct Controls {
        const platform::Ref<platform::ui::Button>& allowSleep;
        const platform::Ref<platform::ui::Button>& lockOnClose;
        const platform::Ref<platform::ui::Button>& playTone;
        const platform::Ref<platform::ui::Button>& repeatTone;
        platform::Ref<platform::ui::PopUpButton> repeatInterval;
        const platform::Ref<platform::ui::Button>& adjustVolume;
        platform::Ref<platform::ui::PopUpButton> toneVolume;
    };
    // The yes/no boxes are their settings' own.
    Controls controls{.allowSleep = allowSleep.box(),
                      .lockOnClose = lockOnClose.box(),
                      .playTone = playTone.box(),
                      .repeatTone = repeatTone.box(),
                      .repeatInterval = {},
                      .adjustVolume = adjustVolume.box(),
                      .toneVolume = {}};
    // The Sessions pane's rows of the warning tone, top to bottom
    // (ClosedDisplayPaneRows.cpp); its other boxes have rows of their own.
    PaneRows paneRows() const;
    // Once the panes made the controls: each shows its setting and stores a
    // person's choice, and the tone's options are enabled while they apply.
    void bindControls();
    // A stored choice that no item of its pop-up offers reads as the
    // registered default again (said in the log).
    void repairStoredChoices();

    // --- The running session's own choices -----------------------------------
    std::optional<bool> menuAllowsSleep;  // chosen in the running session's menu
    bool triggerAllowsSleep = true;       // the owning trigger's option

    // --- The decision --------------------------------------------------------
    // Decides and switches the mode; called after anything that may change the
    // answer, the switch applied on every call.
    void manageMode();
    ClosedDisplayFacts facts() const;

    // --- The lid ----------------------------------------------------------------
    // Subscribes to the lid messages once at launch; false when it cannot.
    bool subscribeToLid();
    void applyLidStateChange(bool closed);
    bool displayClosed = false;      // the last lid state
    bool displayJustOpened = false;  // the grace period after the lid opened
    // Activity ends the grace period at once.
    void endGracePeriod();

    // --- The warning tone ------------------------------------------------------
    void soundWarning();
    bool toneAllowed = true;  // false for 59 seconds after it sounded
    bool toneRepeating() const { return toneTimer_ && toneTimer_->isValid(); }
    void stopRepeatingTone();
    // Shut-down: a volume restore still waiting is done now.
    void restorePendingVolume();

    // --- The two allow boxes ---------------------------------------------------
    // From the launch on, a change of the allow-sleep preference, by its box,
    // the quick preferences or a script alike, reaches preferenceChanged.
    void watchSettings();
    // The preference changed: reaches a running single-use session at once.
    void preferenceChanged();
    // The trigger editor's box: only switching it off warns.
    void triggerBoxChanged(bool allows);

private:
    // Wraps an operation for a later run so that it reaches the feature only
    // while the feature exists.
    template <class Fn>
    auto whileAlive(Fn fn) {
        return [alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)](auto&&... args) {
            if (alive.lock()) {
                fn(std::forward<decltype(args)>(args)...);
            }
        };
    }
    void updateToneOptions();
    void playTheTone();
    void restoreVolume();

    platform::Platform& platform_;
    ClosedDisplaySession& session_;
    platform::Ref<platform::Timer> toneTimer_;
    platform::Ref<platform::Timer> gracePeriodTimer_;  // 59-second ticks after the lid opened
    // The tone's volume restore while it waits, and the state it puts back.
    uint64_t pendingVolumeRestore_ = 0;
    std::pair<bool, float> volumeBeforeTone_{false, 0.0f};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<uint64_t> toneOptionObservers_;
    std::vector<platform::ui::SettingBinding> bindings_;
};
