// The idle sampler of a running session and the cursor mover it drives. The
// sampler runs only while one of the lock, cursor or screen-saver checks
// needs it; all three then see the same sample in the same tick.

#include <chrono>
#include <thread>

#include "app/AppDelegate.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/TickTolerance.h"
#include "features/idle/IdleDecisions.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"

namespace ui = platform::ui;

namespace {

constexpr double kIdleSamplingInterval = 1.0;

// A delay pop-up's tag as seconds; with no pop-up the -1 converts to the largest uint64_t.
uint64_t selectedSeconds(const platform::Ref<ui::PopUpButton>& popUp) {
    return static_cast<uint64_t>(popUp ? popUp->selectedTag() : -1);
}

}  // namespace

// Steps are smoothness times distance over 100, truncated, plus one; point i lies at the eased
// fraction i/steps. Smoothness 5 over 300 gives 16 points at fractions 0 to 15/16. A product of
// -100 or less leaves steps at zero or below and an empty path.
std::vector<platform::graphics::Point> glidePoints(const KorvValues& values, platform::graphics::Point start,
                                                   float targetX, float targetY, int32_t smoothness) {
    const auto cx = static_cast<float>(start.x);
    const auto cy = static_cast<float>(start.y);
    const float distance = values.distanceBetweenPoint(cx, cy, targetX, targetY);
    const auto steps = static_cast<int32_t>(static_cast<float>(smoothness) * distance / 100.0f) + 1;
    std::vector<platform::graphics::Point> points;
    if (steps <= 0) {
        return points;
    }
    points.reserve(static_cast<std::size_t>(steps));
    const float increment = 1.0f / static_cast<float>(steps);
    for (int32_t i = 0; i < steps; ++i) {
        const float eased = values.cubicEaseInOut(static_cast<float>(i) * increment);
        points.push_back({cx + (targetX - cx) * eased, cy + (targetY - cy) * eased});
    }
    return points;
}

// Fields go in IdleConsumers' declared order; the trigger flag is false with no session.
IdleConsumers AppDelegate::idleConsumers() const {
    return IdleConsumers{screenLock_->afterInactivity.get(),
                         isNotOff(pSess_MoveMouse),
                         korvSession && korvSession->isTrigger(),
                         isNotOff(status().csMenu_AllowSS),
                         ct_AllowScrnSvr,
                         trggr_Override_ScrnSvr};
}

// Keeps at most one sampling timer. It stops the timer when no session runs or nobody needs a
// sample, and leaves a valid timer alone so repeated calls never stack timers. Otherwise it starts
// a repeating one-second timer.
void AppDelegate::followIdleSampling() {
    if (!korvSession || !korvSession->isActive() || !idleSampleIsNeeded(idleConsumers())) {
        if (systemIdleTimer) {
            systemIdleTimer->invalidate();
        }
        return;
    }
    if (systemIdleTimer && systemIdleTimer->isValid()) {
        return;
    }
    systemIdleTimer = platform_.runLoop->scheduleTimer(kIdleSamplingInterval, true,
                                                       [this](platform::Timer&) { updateSysIdleTime(); });
    systemIdleTimer->setTolerance(kSessionTickTolerance);
}

// Consumers are asked again each tick, since a setting may have changed. The readings are stored
// before any check runs, so the lock, cursor and screen-saver checks all read this one sample.
void AppDelegate::updateSysIdleTime() {
    const IdleConsumers consumers = idleConsumers();
    if (!idleSampleIsNeeded(consumers)) {
        return;
    }
    // An idle time that cannot be read counts as an active user.
    const int64_t idle = korvValues->SystemIdleTime();
    systemIdleTime = idle < 0 ? 0 : static_cast<uint64_t>(idle);
    secsSinceLastHIDEvent = static_cast<uint64_t>(static_cast<int64_t>(korvValues->secsSinceLastHIDEvent()));
    if (consumers.lockOnInactivity) {
        checkIfScreenShouldLockForIdle();
    }
    if (consumers.moveMouse) {
        checkIfMouseShouldMove();
    }
    // The screen-saver check has its own test for the current session, asked afresh each tick.
    if (scrnSvrAllwdFrCrrntSssn()) {
        checkIfScreenSaverShouldActivate();
    }
}

// Delay pop-ups that are missing read as the largest value; the move is skipped when the rule says
// no.
void AppDelegate::checkIfMouseShouldMove() {
    const CursorMoverInputs inputs{isNotOff(pSess_StopMoveMouse),
                                   selectedSeconds(pSess_StopMoveMouseInactDelay),
                                   selectedSeconds(pSess_MoveMouseInactDelay),
                                   selectedSeconds(pSess_MoveMouseInterval),
                                   systemIdleTime,
                                   secsSinceLastHIDEvent,
                                   screenSaver_->running};
    if (!cursorShouldMove(inputs)) {
        return;
    }
    const auto x = static_cast<float>(korvValues->randomNumberBetween(0, static_cast<int64_t>(maxMouseXPos)));
    const auto y = static_cast<float>(korvValues->randomNumberBetween(0, static_cast<int64_t>(maxMouseYPos)));
    // The slider's value is truncated; with no slider the smoothness is 1.
    const auto smoothness = static_cast<int32_t>(pSess_MoveMouseSmoothSldr ? pSess_MoveMouseSmoothSldr->doubleValue() : 1.0);
    // The glide is queued rather than run here, so the rest of this tick's checks come first.
    // Through the weak pointer, the queued task does nothing once the controller is gone.
    const std::weak_ptr<platform::Object> controller = weak_from_this();
    platform_.runLoop->post([controller, x, y, smoothness] {
        if (const auto app = std::static_pointer_cast<AppDelegate>(controller.lock())) {
            app->glideCursorToTarget(x, y, smoothness);
        }
    });
}

// Pauses 220 microseconds after each point on the calling thread, so 16 points take about 3.5 ms.
// Without a pointer service or a readable location nothing moves.
void AppDelegate::glideCursorToTarget(float targetX, float targetY, int32_t smoothness) {
    platform::system::Pointer* pointer = platform_.pointer.get();
    if (!pointer) {
        return;
    }
    const auto start = pointer->location();
    if (!start) {
        return;
    }
    for (const auto& point : glidePoints(*korvValues, *start, targetX, targetY, smoothness)) {
        pointer->postMove(point);
        std::this_thread::sleep_for(std::chrono::microseconds(220));
    }
}

void AppDelegate::updateMouseMoveUI(platform::Object* sender) {
    DebugScope scope(*this, "updateMouseMoveUI");
    // A tick from another sender that the platform refuses unticks both boxes and opens a sheet
    // offering the settings page.
    if (sender != this && isTicked(pSess_MoveMouse)) {
        const bool allowed = platform_.pointer && platform_.pointer->canMovePointer(true);
        if (!allowed) {
            for (const auto* box : {&pSess_MoveMouse, &pSess_StopMoveMouse}) {
                if (*box) (*box)->setState(ui::ControlState::Off);
            }
            const platform::StringsTable& strings = *platform_.strings;
            auto alert = std::make_shared<ui::Alert>(*platform_.application);
            alert->setMessageText(strings.localized("move_cursor_request_title"));
            alert->setInformativeText(strings.localized("move_cursor_request_body"));
            alert->addButtonWithTitle(strings.localized("alert_open_sys_prefs"));
            alert->addButtonWithTitle(strings.localized("gen_use_cancel"));
            const std::weak_ptr<platform::Object> controller = weak_from_this();
            alert->beginSheetModal(prefsWindow, [controller](int64_t response) {
                if (const auto app = std::static_pointer_cast<AppDelegate>(controller.lock())) {
                    app->handleCursorPermissionReply(response);
                }
            });
        }
    }
    const bool moving = isNotOff(pSess_MoveMouse);
    for (ui::Control* control : {static_cast<ui::Control*>(pSess_StopMoveMouse.get()),
                                 static_cast<ui::Control*>(pSess_MoveMouseInterval.get()),
                                 static_cast<ui::Control*>(pSess_MoveMouseInactDelay.get()),
                                 static_cast<ui::Control*>(pSess_MoveMouseSmoothSldr.get())}) {
        if (control) control->setEnabled(moving);
    }
    // The stop box is cleared with moving off, and the stop delay follows the stop box.
    if (!moving && pSess_StopMoveMouse) {
        pSess_StopMoveMouse->setState(ui::ControlState::Off);
    }
    if (pSess_StopMoveMouseInactDelay) {
        pSess_StopMoveMouseInactDelay->setEnabled(isNotOff(pSess_StopMoveMouse));
    }
    // Only stop delays above the start delay stay enabled, and a selection at or below it moves to
    // the first one above. Start 300 with items 60, 300 and 600 selects 600; with no item above,
    // the selection stays.
    if (moving && pSess_StopMoveMouseInactDelay && pSess_MoveMouseInactDelay) {
        // The stop delay stays above the start delay.
        const int64_t start = pSess_MoveMouseInactDelay->selectedTag();
        platform::Ref<ui::MenuItem> firstAbove;
        for (const auto& item : pSess_StopMoveMouseInactDelay->itemArray()) {
            const bool above = item->tag() > start;
            item->setEnabled(above);
            if (above && !firstAbove) firstAbove = item;
        }
        if (pSess_StopMoveMouseInactDelay->selectedTag() <= start && firstAbove) {
            pSess_StopMoveMouseInactDelay->selectItem(firstAbove);
        }
    }
}

// Any reply but the first button ends the sheet.
void AppDelegate::handleCursorPermissionReply(int64_t response) {
    if (response == ui::AlertResponse::FirstButton) {
        openPermissionSettings(platform_.pointer ? platform_.pointer->permissionSettingsPage() : std::nullopt);
    } else {
        endAnySheet(this);
    }
}

void AppDelegate::openPermissionSettings(const std::optional<std::string>& page) {
    if (page && platform_.workspace) {
        platform_.workspace->openURL(*page);
    } else {
        // Logged only when there is no page or no workspace service.
        platform_.log->write("This desktop has no settings page that grants the permission");
    }
}
