// Moving the pointer while the person is away: the decision of each idle
// sample, the glide, the Sessions pane's options and the permission the
// desktop asks for.

#include "features/idle/CursorMover.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "core/CursorBounds.h"
#include "core/KorvValues.h"
#include "core/PreferenceKeys.h"
#include "core/SettingDeclaration.h"
#include "features/FeatureTrace.h"
#include "features/PermissionSettings.h"
#include "features/StoredChoice.h"
#include "features/idle/CursorMoverRule.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/TimeUnits.h"
#include "platform/system/Pointer.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Screens.h"

namespace ui = platform::ui;

namespace {

using platform::kSecondsPerHour;
using platform::kSecondsPerMinute;

// Between two steps of a glide, so that the desktop sees a movement.
constexpr auto kGlideStepPause = std::chrono::microseconds(220);

// A control the pane or menu has not made yet is an empty Ref; it is skipped, so showOptions can
// run before the controls exist.
void enable(ui::Control* control, bool enabled) {
    if (control) {
        control->setEnabled(enabled);
    }
}

}  // namespace

// Worked through: smoothness 1 over a distance of 250 gives 1 * 250 / 100 = 2.5, truncated to 2,
// plus 1, so three points at eased fractions 0, 1/3 and 2/3 of the way; i never reaches steps, so
// the target itself is not among them.
std::vector<platform::graphics::Point> glidePoints(const KorvValues& values, platform::graphics::Point start,
                                                   float targetX, float targetY, int32_t smoothness) {
    const auto cx = static_cast<float>(start.x);
    const auto cy = static_cast<float>(start.y);
    const float distance = values.distanceBetweenPoint(cx, cy, targetX, targetY);
    const auto steps = static_cast<int32_t>(static_cast<float>(smoothness) * distance / 100.0f) + 1;
    std::vector<platform::graphics::Point> points;
    // A negative smoothness can bring steps to zero or below; then the list is empty and glideTo
    // posts no move.
    if (steps <= 0) {
        return points;
    }
    points.reserve(static_cast<std::size_t>(steps));
    const float increment = 1.0f / static_cast<float>(steps);
    for (int32_t i = 0; i < steps; ++i) {
        const float eased = values.cubicEaseInOut(static_cast<float>(i) * increment);
        // Each point is the start moved along the straight line to the target by the eased
        // fraction, so the glide keeps one direction and only the spacing of the points varies.
        points.push_back({cx + (targetX - cx) * eased, cy + (targetY - cy) * eased});
    }
    return points;
}

namespace {

// Each declaration gives a key its stored kind and its registered default; the two checkbox ones
// also name the caption string of their box. The defaults are an interval of 60 s, a start delay
// of 300 s, smoothness 1 and a stop delay of 1800 s.
constexpr CheckboxDeclaration kMoverEnableMouseMovement{{
    .key = PrefKey::EnableMouseMovement, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_sess_move_mouse"}};
constexpr SettingDeclaration kMoverMouseMovementInterval{
    .key = PrefKey::MouseMovementInterval, .kind = StoredKind::Number, .number = 60, .savedWithWindow = true};
constexpr SettingDeclaration kMoverMouseMovementInactivityDelay{
    .key = PrefKey::MouseMovementInactivityDelay, .kind = StoredKind::Number, .number = 300, .savedWithWindow = true};
constexpr SettingDeclaration kMoverMouseMovementSmoothness{
    .key = PrefKey::MouseMovementSmoothness, .kind = StoredKind::Number, .number = 1, .savedWithWindow = true};
constexpr CheckboxDeclaration kMoverStopMouseMovement{{
    .key = PrefKey::StopMouseMovement, .kind = StoredKind::Flag, .savedWithWindow = true,
    .caption = "pref_sess_stop_move_mouse"}};
constexpr SettingDeclaration kMoverStopMouseMovementInactivityDelay{
    .key = PrefKey::StopMouseMovementInactivityDelay, .kind = StoredKind::Number, .number = 1800,
    .savedWithWindow = true};

}  // namespace

const SettingDeclarations& CursorMover::declaredSettings() {
    // Built on the first call and kept for the program; it holds pointers to the constants above,
    // which live as long.
    static const SettingDeclarations all{
        &kMoverEnableMouseMovement, &kMoverMouseMovementInterval, &kMoverMouseMovementInactivityDelay,
        &kMoverMouseMovementSmoothness, &kMoverStopMouseMovement, &kMoverStopMouseMovementInactivityDelay};
    return all;
}

// Each setting reads and writes its declaration's key in the store; the two checkboxes also get
// the strings table for their box captions.
CursorMover::CursorMover(platform::Platform& platform, platform::UserDefaults& store, CursorMoverSession& session,
                         FeatureTracer& tracer)
    : moves(store, platform.strings.get(), kMoverEnableMouseMovement),
      interval(store, kMoverMouseMovementInterval.key),
      startDelay(store, kMoverMouseMovementInactivityDelay.key),
      smoothness(store, kMoverMouseMovementSmoothness.key),
      stopWhenAway(store, platform.strings.get(), kMoverStopMouseMovement),
      stopDelay(store, kMoverStopMouseMovementInactivityDelay.key),
      platform_(platform),
      session_(session),
      tracer_(tracer) {
    // Without a pointer object no explanation hook is installed; glideTo and showOptions check for
    // one as well.
    if (platform_.pointer) {
        // From the start: a mover left on readies the pointer during the
        // launch, which the explanation waits out (the windows are still
        // being set up then).
        platform_.pointer->beforeAsking(
            [this, alive = std::weak_ptr<bool>(alive_)](bool eachLaunch, platform::system::Pointer::GoOn goOn) {
                platform_.runLoop->post([this, alive, eachLaunch, goOn = std::move(goOn)]() mutable {
                    // The weak copy of alive_ locks only until the destructor releases it, so a
                    // question posted just before the mover goes is dropped; goOn is moved in
                    // rather than copied, as explainAsking keeps it until answered.
                    if (alive.lock()) explainAsking(eachLaunch, std::move(goOn));
                });
            });
    }
}

// Releasing alive_ here turns the glides and explanation callbacks still queued into no-ops.
CursorMover::~CursorMover() = default;

// Each binding is kept in bindings_ for the mover's lifetime; the pop-ups write the selected
// item's tag to their setting, the slider a whole number. The controls must exist by now.
void CursorMover::bindControls() {
    bindings_.push_back(ui::bindSelectedTag(controls.interval, interval));
    bindings_.push_back(ui::bindSelectedTag(controls.startDelay, startDelay));
    bindings_.push_back(ui::bindWholeNumber(controls.smoothness, smoothness));
    bindings_.push_back(ui::bindSelectedTag(controls.stopDelay, stopDelay));
}

void CursorMover::repairStoredChoices() {
    // The smoothness slider is left out; only the three pop-ups are checked against their items.
    repairSelectedTag(*platform_.log, controls.interval.get(), interval);
    repairSelectedTag(*platform_.log, controls.startDelay.get(), startDelay);
    repairSelectedTag(*platform_.log, controls.stopDelay.get(), stopDelay);
}

void CursorMover::followMainScreen() {
    // With no screens object or no main screen the frame is an empty Rect, and the bounds come
    // from cursorBound of its zero sizes. They change only when this is called, so a new main
    // screen needs another call.
    const auto mainScreen = platform_.screens ? platform_.screens->mainScreen() : std::nullopt;
    const platform::graphics::Rect frame = mainScreen ? mainScreen->frame : platform::graphics::Rect{};
    maxX = cursorBound(frame.width);
    maxY = cursorBound(frame.height);
}

bool CursorMover::moveIfDue(uint64_t idleSeconds, uint64_t secondsSinceInput) {
    // The rule cursorMoveIsDue decides from this snapshot of the settings and the idle sample;
    // only when it says yes is a random target drawn, between 0 and maxX and between 0 and maxY.
    CursorMoverFacts facts;
    facts.sessionActive = session_.sessionActive();
    facts.moves = moves.get();
    facts.stopWhenAway = stopWhenAway.get();
    facts.stopDelay = static_cast<uint64_t>(stopDelay.get());
    facts.startDelay = static_cast<uint64_t>(startDelay.get());
    facts.interval = static_cast<uint64_t>(interval.get());
    facts.idleSeconds = idleSeconds;
    facts.secondsSinceInput = secondsSinceInput;
    facts.screenSaverRunning = session_.screenSaverRunning();
    if (!cursorMoveIsDue(facts)) {
        return false;
    }
    const KorvValues& values = session_.values();
    const auto x = static_cast<float>(values.randomNumberBetween(0, static_cast<int64_t>(maxX)));
    const auto y = static_cast<float>(values.randomNumberBetween(0, static_cast<int64_t>(maxY)));
    // The slider's value is the smoothness that glidePoints takes, named steps on the way there.
    const auto steps = static_cast<int32_t>(smoothness.get());
    // The glide sleeps between its steps, so it runs later on the run loop rather than inside the
    // sample; true means a glide was posted, not that the pointer has moved.
    platform_.runLoop->post([this, alive = std::weak_ptr<bool>(alive_), x, y, steps] {
        if (alive.lock()) {
            glideTo(x, y, steps);
        }
    });
    return true;
}

void CursorMover::glideTo(float targetX, float targetY, int32_t steps) {
    platform::system::Pointer* pointer = platform_.pointer.get();
    if (!pointer) {
        return;
    }
    // The location is read when the posted task runs, not when the move was decided; without it
    // the glide ends before any move.
    const auto start = pointer->location();
    if (!start) {
        return;
    }
    for (const auto& point : glidePoints(session_.values(), *start, targetX, targetY, steps)) {
        pointer->postMove(point);
        // The loop holds its thread for the whole glide: three points, for instance, pause it for
        // about 660 microseconds on top of the posting.
        std::this_thread::sleep_for(kGlideStepPause);
    }
}

void CursorMover::watchSettings() {
    // One handler for the three settings; while showOptions runs, the changes it makes itself
    // (boxes off, a new stop delay) would call it again, which showing_ prevents.
    const auto follow = [this](const auto&, const auto&) {
        if (!showing_) {
            showOptions(true);
        }
    };
    moves.observe(follow);
    stopWhenAway.observe(follow);
    startDelay.observe(follow);
    if (platform_.pointer) {
        // A desktop that answers its question later, or takes back what it
        // allowed, turns the mover off with the message of a refusal at once.
        platform_.pointer->whenWithdrawn([this, alive = std::weak_ptr<bool>(alive_)] {
            // A mover already off needs no refusal; turning it off goes through the observers
            // above like any other change, so the options follow.
            if (!alive.lock() || !moves.get()) return;
            moves.set(false);
            askPermission();
        });
    }
}

void CursorMover::explainAsking(bool eachLaunch, platform::system::Pointer::GoOn goOn) {
    // Asked again while the explanation is still up: the one on screen answers for both.
    explainedGoOn_ = std::move(goOn);
    if (explanationAlert_ && explanationAlert_->isUp()) return;
    const platform::StringsTable& strings = *platform_.strings;
    auto alert = std::make_shared<ui::Alert>(*platform_.application);
    alert->setMessageText(strings.localized("move_cursor_ask_title"));
    std::string body = strings.localized("move_cursor_ask_body");
    // The extra sentence is added only when the desktop will ask on each launch.
    if (eachLaunch) body += " " + strings.localized("move_cursor_ask_each_launch");
    alert->setInformativeText(body);
    // Button order matters: the first, Continue, is what FirstButton means in the reply below.
    alert->addButtonWithTitle(strings.localized("gen_use_continue"));
    alert->addButtonWithTitle(strings.localized("move_cursor_ask_turn_off"));
    // Kept so that a second question while this one is up finds it and only swaps the goOn.
    explanationAlert_ = alert;
    session_.showSheet(alert, [this, alive = std::weak_ptr<bool>(alive_)](int64_t response) {
        if (!alive.lock()) return;
        // Taken out, so it is called at most once and a later question starts with none waiting.
        const auto goOn = std::exchange(explainedGoOn_, nullptr);
        // Any answer but Continue (the other button, Escape, the window closed) keeps the desktop from asking.
        if (response != ui::AlertResponse::FirstButton) moves.set(false);
        // The mover goes off before the desktop hears the answer; goOn gets true only for
        // Continue.
        if (goOn) goOn(response == ui::AlertResponse::FirstButton);
    });
}

void CursorMover::showOptions(bool chosen) {
    // The trace spans the whole call; showing_ stays set until its end, so settings changed below
    // do not run this again.
    FeatureTrace trace(tracer_, "updateMouseMoveUI");
    showing_ = true;
    // With chosen false the permission is not checked and a mover left on keeps its box. No
    // pointer counts as no permission, and both boxes go off before the refusal appears.
    if (chosen && moves.get() && !(platform_.pointer && platform_.pointer->canMovePointer(true))) {
        moves.set(false);
        stopWhenAway.set(false);
        askPermission();
    }
    const bool moving = moves.get();
    // Readies or releases the pointer on every call, so its state matches moves whichever path set
    // it.
    if (platform_.pointer) moving ? platform_.pointer->getReady() : platform_.pointer->letGo();
    // The four options only matter while the mover is on.
    for (ui::Control* control : {static_cast<ui::Control*>(controls.stopWhenAway.get()),
                                 static_cast<ui::Control*>(controls.interval.get()),
                                 static_cast<ui::Control*>(controls.startDelay.get()),
                                 static_cast<ui::Control*>(controls.smoothness.get())}) {
        enable(control, moving);
    }
    // Stopping only means something while moving, so its box goes off too, and with it the stop
    // delay pop-up below.
    if (!moving) {
        stopWhenAway.set(false);
    }
    enable(controls.stopDelay.get(), stopWhenAway.get());
    // Worked through: a start delay of 300 with items tagged 60, 300, 600 and 1800 disables the
    // first two; a stored stop delay of 300 becomes 600, the first enabled item in menu order.
    // With no item above, the stored value stays.
    if (moving && controls.stopDelay) {
        // The stop delay stays above the start delay.
        const int64_t start = startDelay.get();
        platform::Ref<ui::MenuItem> firstAbove;
        for (const auto& item : controls.stopDelay->itemArray()) {
            const bool above = item->tag() > start;
            item->setEnabled(above);
            if (above && !firstAbove) firstAbove = item;
        }
        if (stopDelay.get() <= start && firstAbove) {
            stopDelay.set(firstAbove->tag());
        }
    }
    showing_ = false;
}

void CursorMover::askPermission() {
    // A refusal already on screen says it all: a second attempt meanwhile
    // (another click in the menu) stacks no copy of it.
    if (permissionAlert_ && permissionAlert_->isUp()) return;
    const platform::StringsTable& strings = *platform_.strings;
    // Whether the desktop offers a settings page decides the alert: with one it can send the
    // person there, without one it only informs.
    const bool settingsPage = platform_.pointer && platform_.pointer->permissionSettingsPage();
    auto alert = std::make_shared<ui::Alert>(*platform_.application);
    alert->setMessageText(strings.localized("move_cursor_request_title"));
    if (settingsPage) {
        alert->setInformativeText(strings.localized("move_cursor_request_body"));
        alert->addButtonWithTitle(strings.localized("alert_open_sys_prefs"));
        alert->addButtonWithTitle(strings.localized("gen_use_cancel"));
    } else {
        // Nowhere to grant it: the alert only says so.
        alert->setInformativeText(strings.localized("move_cursor_unavailable_body"));
        alert->addButtonWithTitle(strings.localized("alert_ok_button_title"));
    }
    // Kept so the check above finds a refusal still up.
    permissionAlert_ = alert;
    session_.showSheet(alert, [this, settingsPage](int64_t response) {
        // Without a settings page the single OK would be FirstButton, which would open settings;
        // it is mapped to SecondButton so it only ends the sheet.
        permissionReply(settingsPage ? response : ui::AlertResponse::SecondButton);
    });
}

// FirstButton opens the page the pointer names, asked for again now; any other reply ends the
// sheet.
void CursorMover::permissionReply(int64_t response) {
    if (response == ui::AlertResponse::FirstButton) {
        openPermissionSettings(platform_, platform_.pointer ? platform_.pointer->permissionSettingsPage() : std::nullopt);
    } else {
        session_.endSheet();
    }
}

void CursorMover::showQuickToggle() {
    const auto& toggle = controls.quickToggle;
    // A missing or hidden toggle is left as is, so the title is only built while the toggle is
    // visible.
    if (!toggle || toggle->isHidden()) {
        return;
    }
    toggle->setState(moves.get() ? ui::ControlState::On : ui::ControlState::Off);
    const platform::StringsTable& strings = *platform_.strings;
    const int64_t seconds = startDelay.get();
    const std::string pattern = strings.localized("qp_bttn_mv_cursor_title");
    // The start delay is shown in its largest whole unit, truncated: 5400 s reads as 1 hour, 300 s
    // as 5 minutes, and 45 s as 45 seconds since 45 / 60 is 0.
    toggle->setTitle(
        seconds >= kSecondsPerHour         ? platform::format(pattern, {seconds / kSecondsPerHour, strings.localized("duration_abbrv_hours_h")})
        : seconds / kSecondsPerMinute != 0 ? platform::format(pattern, {seconds / kSecondsPerMinute, strings.localized("duration_abbrv_minutes_m")})
                                 : platform::format(pattern, {seconds, strings.localized("duration_abbrv_seconds_s")}));
}
