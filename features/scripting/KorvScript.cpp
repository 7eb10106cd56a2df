// The scripting commands: a table of exact names, each calling one script operation.

#include "features/scripting/KorvScript.h"
#include "features/scripting/ScriptCommandNames.h"
#include "features/scripting/ScriptActs.h"
#include "features/scripting/ScriptOptions.h"

#include <optional>
#include <string>

#include "features/scripting/ScriptOperations.h"
#include "drawing/StatusIconKit.h"
#include "platform/Platform.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screens.h"

namespace ui = platform::ui;
using platform::system::ScriptAnswer;
using platform::system::ScriptCommand;

namespace {

// Returned as the failure message when a script passes options that checkScriptOptions refuses.
constexpr const char* kIllegalParameter = "Illegal parameter type passed from a script: Object type not expected";

// The picture shows for two seconds. Its background changes colour at most
// three times a second (flashing faster can set off seizures), six times in all.
constexpr double kMoleculeShown = 2.0;
constexpr double kColourInterval = 0.35;
constexpr int64_t kColourChanges = 6;
constexpr int kFloatingLevel = 3;

}  // namespace

ScriptAnswer KorvScript::performDefaultImplementation(const ScriptCommand& command) {
    ScriptOperations& script = operations_;
    const std::optional<ScriptCommandId> known = scriptCommandNamed(command.name);
    // A command whose name is not known is answered true and does nothing.
    if (!known) return {true};
    switch (*known) {
    case ScriptCommandId::StartNewSession: return startNewSession(command);
    // Queries answer at once with the operation's value; acting commands below go through
    // trueThen.
    case ScriptCommandId::SessionIsActive: return {script.sessionActive()};
    case ScriptCommandId::DisplaySleepAllowed: return {script.displaySleepAllowed()};
    case ScriptCommandId::ScreenSaverAllowed: return {script.screenSaverAllowed()};
    case ScriptCommandId::ClosedDisplayModeEnabled: return {script.closedDisplayModeEnabled()};
    case ScriptCommandId::SessionTimeRemaining: return {script.sessionTimeRemaining()};
    case ScriptCommandId::SessionIsTrigger: return {script.sessionIsTrigger()};
    case ScriptCommandId::TriggersAreEnabled: return {script.triggersEnabled()};
    case ScriptCommandId::RizorAvudeIsEnabled: return {script.rizorAvudeEnabled()};
    case ScriptCommandId::EndSession: return trueThen([&script] { script.endSession(); });
    case ScriptCommandId::GiveMolecule:
        // This act holds a shared reference to the command object, so the object outlives the
        // queued act that draws the picture.
        return trueThen([self = std::static_pointer_cast<KorvScript>(shared_from_this())] { self->giveMolecule(); });
    case ScriptCommandId::EnableTriggers: return trueThen([&script] { script.enableTriggers(true); });
    case ScriptCommandId::DisableTriggers: return trueThen([&script] { script.enableTriggers(false); });
    case ScriptCommandId::EnableRizorAvude: return trueThen([&script] { script.enableRizorAvude(true); });
    case ScriptCommandId::DisableRizorAvude: return trueThen([&script] { script.enableRizorAvude(false); });
    case ScriptCommandId::PreventDisplaySleep: return trueThen([&script] { script.preventDisplaySleep(); });
    case ScriptCommandId::AllowDisplaySleep: return trueThen([&script] { script.allowDisplaySleep(); });
    case ScriptCommandId::PreventScreenSaver: return trueThen([&script] { script.preventScreenSaver(); });
    case ScriptCommandId::AllowScreenSaver: return trueThen([&script] { script.allowScreenSaver(); });
    case ScriptCommandId::DisableClosedDisplayMode: return trueThen([&script] { script.disableClosedDisplayMode(); });
    case ScriptCommandId::EnableClosedDisplayMode: return trueThen([&script] { script.enableClosedDisplayMode(); });
    }
    return {true};
}

// The answer is true whatever the act does; the act is handed to acts_ rather than called here.
ScriptAnswer KorvScript::trueThen(std::function<void()> act) {
    acts_.add(std::move(act));
    return {true};
}

// The options are checked, and a refusal answered, before anything changes.
ScriptAnswer KorvScript::startNewSession(const ScriptCommand& command) {
    platform::Log& log = *platform_.log;
    ScriptOperations& script = operations_;
    // Without options a session starts with an empty duration, interval and display.
    if (!command.options) {
        log.write("NO AS OPTIONS PROVIDED");
        return trueThen([&script] { script.startSession("", "", ""); });
    }
    const CheckedScriptOptions checked = checkScriptOptions(*command.options);
    log.write(checked.record);
    if (!checked.refusal.empty()) {
        log.write(checked.refusal);
        return ScriptAnswer::failure(kIllegalParameter);
    }
    log.write(platform::format("received duration: %@, interval: %@", {checked.duration, checked.interval}));
    // The checked options are captured by value, so the act uses what was checked even if the
    // command is gone.
    return trueThen([&script, checked] { script.startSession(checked.duration, checked.interval, checked.display); });
}

void KorvScript::giveMolecule() {
    // A picture already showing stops changing colour, so a second command does not leave two
    // timers changing the window.
    if (f) {
        f->invalidate();
    }
    platform::Platform& platform = platform_;
    const auto screen = platform.application->screens().mainScreen();
    // The window covers the main screen, its size cut to whole points; without a main screen it is
    // zero by zero.
    const platform::graphics::Rect content{0, 0, screen ? static_cast<double>(static_cast<int64_t>(screen->frame.width)) : 0.0,
                                           screen ? static_cast<double>(static_cast<int64_t>(screen->frame.height)) : 0.0};
    aWindow = std::make_shared<ui::Window>(*platform.application, content, ui::WindowStyle::Borderless);
    aWindow->identifier = "molecule";
    aWindow->makeKeyAndOrderFront();
    aWindow->center();
    auto picture = std::make_shared<ui::ImageView>();
    picture->setFrame(aWindow->contentView() ? aWindow->contentView()->frame() : content);
    picture->setImageScaling(ui::ImageScaling::AxesIndependently);
    picture->setImage(StatusIconKit::imageOfMolecule());
    if (aWindow->contentView()) {
        aWindow->contentView()->addSubview(picture);
        aWindow->contentView()->setAlphaValue(0.8);
    }
    // The colour index and change count start over, so each showing begins with white and makes
    // its own six changes.
    arrayIndex = 0;
    colorArray = {platform::graphics::Color::white(), {0.93, 0.93, 0.93, 1}, {1, 1, 0, 1},   {1, 0, 0, 1},
                  {0, 1, 0, 1},                       {0.5, 0, 0.5, 1},     {1, 0.5, 0, 1}, {1, 0, 1, 1}};
    counter = 0;
    aWindow->setLevel(kFloatingLevel);
    picture->setNeedsDisplay(true);

    auto self = std::static_pointer_cast<KorvScript>(shared_from_this());
    // With "Reduce Motion" on, the picture shows without flashing.
    if (!operations_.reducesMotion()) {
        // The timer is held by the command: it reaches the command weakly, and the
        // delayed close below keeps the command alive until the picture goes.
        const std::weak_ptr<KorvScript> weak = self;
        f = platform.runLoop->scheduleTimer(kColourInterval, true, [weak](platform::Timer&) {
            if (const auto script = weak.lock()) script->checkForCollisions();
        });
        // Firing at once gives the first change at 0 seconds; with the interval of 0.35 the sixth
        // falls at 1.75 seconds, before the window closes at 2.
        f->fire();
    }
    // The delayed close holds self strongly and hides the window, stops the timer and drops both,
    // whether or not the timer ran.
    platform.runLoop->performAfterDelay(kMoleculeShown, [self] {
        if (self->aWindow) self->aWindow->orderOut();
        if (self->f) self->f->invalidate();
        self->aWindow.reset();
        self->f.reset();
    });
}

void KorvScript::checkForCollisions() {
    if (!aWindow || colorArray.empty()) {
        return;
    }
    // The index wraps at the list's eight colours, but six changes per showing means only the
    // first six are ever used.
    aWindow->setBackgroundColor(colorArray[static_cast<std::size_t>(arrayIndex) % colorArray.size()]);
    if (++arrayIndex >= static_cast<int32_t>(colorArray.size())) {
        arrayIndex = 0;
    }
    // After the sixth change the timer stops while the picture stays up until the delayed close.
    if (++counter >= kColourChanges && f) {
        f->invalidate();
    }
}
