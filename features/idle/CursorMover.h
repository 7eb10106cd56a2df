#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/SettingDeclaration.h"
#include "features/CheckboxSetting.h"
#include "features/PaneRow.h"
#include "platform/Platform.h"
#include "platform/foundation/Setting.h"
#include "platform/graphics/Geometry.h"
#include "platform/system/Pointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SettingBinding.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextField.h"

class FeatureTracer;
class KorvValues;
namespace platform::ui {
class Alert;
}

// What the cursor mover needs of the session side, answered by the
// controller.
class CursorMoverSession {
public:
    virtual ~CursorMoverSession() = default;

    virtual bool sessionActive() const = 0;
    virtual bool screenSaverRunning() const = 0;
    // The random targets, the distance and the easing of a glide.
    virtual const KorvValues& values() const = 0;
    // Shows the alert as a sheet of the preferences window; the reply comes
    // back only while the controller exists.
    virtual void showSheet(const std::shared_ptr<platform::ui::Alert>& alert,
                           std::function<void(int64_t response)> reply) = 0;
    virtual void endSheet() = 0;
};

// Moving the pointer now and then while the person is away, so that the
// desktop sees activity: after the start delay, once per interval of no
// input, until the optional stop delay. Owns its six settings, the Sessions
// pane's rows and the status menu's quick toggle bound to them, and the
// screen bounds it moves within. Main thread only.
class CursorMover {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    CursorMover(platform::Platform& platform, platform::UserDefaults& store, CursorMoverSession& session,
                FeatureTracer& tracer);
    ~CursorMover();
    CursorMover(const CursorMover&) = delete;
    CursorMover& operator=(const CursorMover&) = delete;

    // --- Its preferences (delays and interval in seconds, the pop-ups' tags) ---
    CheckboxSetting moves;
    platform::Setting<std::int64_t> interval;
    platform::Setting<std::int64_t> startDelay;
    platform::Setting<std::int64_t> smoothness;  // glide steps per 100 points of distance
    CheckboxSetting stopWhenAway;
    platform::Setting<std::int64_t> stopDelay;

    // --- Its controls (made by the Sessions pane and the status menu) ----------
    struct Controls {
        const platform::Ref<platform::ui::Button>& moves;
        platform::Ref<platform::ui::PopUpButton> interval;
        platform::Ref<platform::ui::PopUpButton> startDelay;
        platform::Ref<platform::ui::Slider> smoothness;
        const platform::Ref<platform::ui::Button>& stopWhenAway;
        platform::Ref<platform::ui::PopUpButton> stopDelay;
        platform::Ref<platform::ui::TextField> heading;
        platform::Ref<platform::ui::StackView> group;      // the rows below the heading
        platform::Ref<platform::ui::Button> quickToggle;  // the status menu's quick preference
    };
    // The yes/no boxes are their settings' own.
    Controls controls{.moves = moves.box(),
                      .interval = {},
                      .startDelay = {},
                      .smoothness = {},
                      .stopWhenAway = stopWhenAway.box(),
                      .stopDelay = {},
                      .heading = {},
                      .group = {},
                      .quickToggle = {}};
    // The Sessions pane's heading of the mover, and the rows below it, top to
    // bottom (CursorMoverPaneRows.cpp).
    PaneRow paneHeading() const;
    PaneRows paneRows() const;
    void bindControls();
    // A stored delay or interval that its pop-up does not offer reads as the
    // registered default again.
    void repairStoredChoices();
    // From the launch on, a change of moving, stopping or the start delay, by
    // a control, the quick preferences or a script alike, reaches showOptions
    // as a choice: the mover asks for its permission then.
    void watchSettings();
    // The options follow the box, and the stop delay stays above the start
    // delay; a choice that leaves the mover on asks for the permission the
    // desktop needs, and the boxes go off without it. A mover left on
    // readies the pointer, at launch as on a choice; one off lets it go.
    void showOptions(bool chosen);
    void permissionReply(int64_t response);
    // The quick toggle shows the preference and its start delay.
    void showQuickToggle();

    // --- Moving ------------------------------------------------------------------
    // The bounds of the random targets: the main screen less an inset (0 without one).
    uint64_t maxX = 0;
    uint64_t maxY = 0;
    void followMainScreen();
    // One idle sample: a glide to a random target when one is due (true then).
    bool moveIfDue(uint64_t idleSeconds, uint64_t secondsSinceInput);
    // Glides the pointer from where it is to the target in eased steps.
    void glideTo(float targetX, float targetY, int32_t steps);

private:
    void askPermission();
    // Before the desktop asks its own question, which may not say who asks:
    // why it comes, with the choice to go on or to turn the mover off.
    void explainAsking(bool eachLaunch, platform::system::Pointer::GoOn goOn);

    platform::Platform& platform_;
    CursorMoverSession& session_;
    bool showing_ = false;  // within showOptions: what it switches off itself starts no second pass
    FeatureTracer& tracer_;
    // A glide already posted finds the mover gone once this is released.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<platform::ui::SettingBinding> bindings_;
    std::shared_ptr<platform::ui::Alert> permissionAlert_;  // the last refusal shown
    std::shared_ptr<platform::ui::Alert> explanationAlert_;  // the last explanation shown
    platform::system::Pointer::GoOn explainedGoOn_;         // its answer, until given
};

// The glide's points, from the start towards the target: smoothness steps per
// 100 points of distance plus one, eased; the first is the start itself, the
// last falls just short of the target.
std::vector<platform::graphics::Point> glidePoints(const KorvValues& values, platform::graphics::Point start,
                                                   float targetX, float targetY, int32_t smoothness);
