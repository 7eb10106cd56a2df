#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/general/LoginItemController.h"
#include "core/SettingDeclaration.h"
#include "features/CheckboxSetting.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Setting.h"
#include "platform/ui/SettingBinding.h"

namespace platform {
struct Platform;
class UserDefaults;
namespace ui {
class Button;
class PopUpButton;
class TextField;
}  // namespace ui
}  // namespace platform

// The General pane's preferences: how sessions start, end and keep the
// display, what a click on the status item does, and how the program shows
// itself. Owns the pane's controls and binds each to its setting; the rest of
// the program reads the settings.
class GeneralPreferences {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    GeneralPreferences(platform::Platform& platform, platform::UserDefaults& store);
    GeneralPreferences(const GeneralPreferences&) = delete;
    GeneralPreferences& operator=(const GeneralPreferences&) = delete;

    // --- Its preferences -----------------------------------------------------
    CheckboxSetting allowDisplaySleep;  // a session lets the display sleep
    CheckboxSetting startAtLaunch;
    CheckboxSetting startOnWake;
    CheckboxSetting endOnUserSwitch;
    CheckboxSetting endOnForcedSleep;  // a sleep the program could not stop ends a session not started by Triggers
    CheckboxSetting reduceMotion;
    // The box's state: 1 hides the Dock icon, 0 shows it, -1 (mixed) leaves it as it is.
    platform::Setting<std::int64_t> hideDockIcon;
    platform::Setting<std::int64_t> statusItemClick;     // a StatusItemClick position
    platform::Setting<std::int64_t> defaultDuration;     // a position of the duration pop-up
    platform::Setting<std::int64_t> endTimeCalculation;  // position 0 counts down, 1 ends at a time of day

    // The duration a plain start takes: seconds or a start code.
    std::int64_t defaultSessionDuration() const;
    bool endsAtTimeOfDay() const { return endTimeCalculation.get() == 1; }

    // --- Its controls (made by the preference panes) ----------------------------
    struct Controls {
        platform::Ref<platform::ui::Button> launchAtLogin;  // mirrors the desktop's login items, stored there
        const platform::Ref<platform::ui::Button>& startAtLaunch;
        const platform::Ref<platform::ui::Button>& startOnWake;
        platform::Ref<platform::ui::Button> hideDockIcon;
        const platform::Ref<platform::ui::Button>& reduceMotion;
        platform::Ref<platform::ui::PopUpButton> statusItemClick;
        platform::Ref<platform::ui::PopUpButton> defaultDuration;  // tags: seconds or start codes, -2 custom
        platform::Ref<platform::ui::Button> editDefaultDuration;   // shown while the custom duration is chosen
        platform::Ref<platform::ui::PopUpButton> endTimeCalculation;
        const platform::Ref<platform::ui::Button>& allowDisplaySleep;
        const platform::Ref<platform::ui::Button>& endOnUserSwitch;
        const platform::Ref<platform::ui::Button>& endOnForcedSleep;
        // Where no panel shows the status item, what its menu would offer,
        // and how to come back here (interface/preferences/WithoutPanel.h).
        platform::Ref<platform::ui::TextField> withoutPanelNote;
        platform::Ref<platform::ui::Button> startSession;
        platform::Ref<platform::ui::Button> endSession;
        platform::Ref<platform::ui::Button> quit;
        std::shared_ptr<void> panelObservation;  // whether a panel shows the item, followed while this lives
    };
    // The yes/no boxes are their settings' own.
    Controls controls{.launchAtLogin = {},
                      .startAtLaunch = startAtLaunch.box(),
                      .startOnWake = startOnWake.box(),
                      .hideDockIcon = {},
                      .reduceMotion = reduceMotion.box(),
                      .statusItemClick = {},
                      .defaultDuration = {},
                      .editDefaultDuration = {},
                      .endTimeCalculation = {},
                      .allowDisplaySleep = allowDisplaySleep.box(),
                      .endOnUserSwitch = endOnUserSwitch.box(),
                      .endOnForcedSleep = endOnForcedSleep.box(),
                      .withoutPanelNote = {},
                      .startSession = {},
                      .endSession = {},
                      .quit = {},
                      .panelObservation = {}};
    void bindControls();
    // Load: stored positions the pop-ups cannot show read as their first item,
    // and the click choice of an older version becomes its successor at once.
    void repairStoredChoices();
    // The edit button shows while the custom default duration is chosen.
    void showEditButton();
    // The custom item's title tells the stored custom duration.
    void retitleCustomDuration();

    // --- Launch at login: the desktop's login items hold the choice ------------
    std::unique_ptr<LoginItemController> loginItems;  // made by the controller's set-up
    // The box was clicked: registers or removes the login helper; where that
    // fails the box shows what the desktop really holds.
    void launchAtLoginChosen();
    void showLaunchAtLogin();

private:
    platform::Platform& platform_;
    platform::UserDefaults& store_;
    std::vector<platform::ui::SettingBinding> bindings_;
};
