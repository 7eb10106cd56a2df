#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/PowerStateRecord.h"
#include "core/SettingDeclaration.h"
#include "features/CheckboxSetting.h"
#include "features/PaneRow.h"
#include "platform/Platform.h"
#include "platform/foundation/Setting.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/SettingBinding.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

// What the low-battery rule needs of the session side, answered by the
// controller: the running session, its start and end, the question, the
// end notice and the debug console's rows.
class LowBatterySession {
public:
    virtual ~LowBatterySession() = default;

    virtual bool batteryInstalled() const = 0;
    virtual bool sessionActive() const = 0;
    virtual bool triggerSession() const = 0;
    // Whether the last session ended because of the battery.
    virtual bool endedForLowBattery() const = 0;
    virtual void setEndedForLowBattery(bool ended) = 0;
    virtual PowerStateRecord powerState() const = 0;
    // A session of the default duration for the adapter's return, with its
    // start notice.
    virtual void startSessionOnAdapter() = 0;
    virtual void endSession() = 0;
    // Asks whether to end the running session; answers the alert's response.
    virtual int64_t askToEndSession(const std::string& message) = 0;
    // The notice of a session ended without asking.
    virtual void tellSessionEnded(const std::string& subtitle) = 0;
    // The preferences window's dependent controls follow, and all is saved.
    virtual void preferencesChanged() = 0;
    // A console row entering or leaving one of the feature's operations.
    virtual void trace(const char* operation, bool entering) = 0;
};

// Ending a single-use session when the battery runs low (or, above 100 %, as
// soon as the machine runs on battery), optionally after asking, and starting
// a new one when the adapter comes back after such an end. Owns its five
// settings, the controls bound to them, the check timer and whether the
// person still wants to be asked in this session. Main thread only.
class LowBattery {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    LowBattery(platform::Platform& platform, platform::UserDefaults& store, LowBatterySession& session);
    ~LowBattery();
    LowBattery(const LowBattery&) = delete;
    LowBattery& operator=(const LowBattery&) = delete;

    // --- Its preferences -------------------------------------------------------
    CheckboxSetting endOnLowBattery;
    platform::Setting<std::int64_t> threshold;  // percent; above 100: as soon as the adapter goes
    CheckboxSetting askFirst;
    CheckboxSetting ignoreOnAdapter;
    CheckboxSetting restartOnAdapter;

    // --- Its controls (made by the panes and the status menu) ----------------
    struct Controls {
        const platform::Ref<platform::ui::Button>& endOnLowBattery;
        platform::Ref<platform::ui::Slider> threshold;
        platform::Ref<platform::ui::TextField> thresholdLabel;
        const platform::Ref<platform::ui::Button>& askFirst;
        const platform::Ref<platform::ui::Button>& ignoreOnAdapter;
        const platform::Ref<platform::ui::Button>& restartOnAdapter;
        platform::Ref<platform::ui::Button> quickToggle;  // the status menu's quick preference
        platform::Ref<platform::ui::View> powerRow;       // the power-source row, where one is shown
    };
    // The yes/no boxes are their settings' own.
    Controls controls{.endOnLowBattery = endOnLowBattery.box(),
                      .threshold = {},
                      .thresholdLabel = {},
                      .askFirst = askFirst.box(),
                      .ignoreOnAdapter = ignoreOnAdapter.box(),
                      .restartOnAdapter = restartOnAdapter.box(),
                      .quickToggle = {},
                      .powerRow = {}};
    // The Sessions pane's rows for sessions not started by Triggers, top to
    // bottom (LowBatteryPaneRows.cpp).
    PaneRows paneRows() const;
    // Once the controls are made: each shows its setting and stores a
    // person's choice.
    void bindControls();
    // From the launch on, a change of the rule, the question, the threshold or
    // ignoring the battery on the adapter, by a control, a script or the quick
    // preferences alike, is followed at once.
    void watchSettings();
    // The dependent controls: the threshold and the options only while the
    // rule is on; restarting on the adapter only where it can happen.
    void showOptions();

    // --- The running session -----------------------------------------------------
    // False once the person chose to go on with this session.
    bool stillAsking = false;
    // A new session asks again when asking is chosen.
    void askAgain() { stillAsking = askFirst.get(); }

    // --- The check -----------------------------------------------------------------
    void check();
    // The check every 30 seconds while the rule is on.
    platform::Ref<platform::Timer> checkTimer;
    bool watching() const { return checkTimer && checkTimer->isValid(); }
    void endOrAsk();
    // The check every 30 seconds while the rule is on, run once at once.
    void followRule();
    // The threshold's label and title follow it; the check runs a second later.
    void thresholdChanged();
    // The threshold as the person reads it: "20%", or the adapter rule.
    std::string thresholdText() const;
    // A computer without a battery: the rule off for good, its controls hidden.
    void switchOffForGood();

private:
    void ruleSwitched();

    platform::Platform& platform_;
    platform::UserDefaults& store_;
    LowBatterySession& session_;
    uint64_t pendingCheck_ = 0;  // the check a second after the threshold moved
    std::vector<platform::ui::SettingBinding> bindings_;
};
