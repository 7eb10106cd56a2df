/*
 * Wires the sleep-related preference controls to AppDelegate operations. Two local helpers set a
 * control's action to call an AppDelegate member through a member pointer; connectThenSave then
 * also saves preferences. Both helpers skip a null control. buildSleepControls connects the cursor
 * mover, screen lock, screen saver and drive table controls and lets each feature bind its own. It
 * creates the screen-saver exceptions button before the saver binds.
 */
#include "features/SleepControls.h"

#include <memory>

#include "app/AppDelegate.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "platform/foundation/Strings.h"

using platform::Object;
namespace ui = platform::ui;

namespace {

// Works for any control type with setAction. name is the action's name string.
template <class Control>
void connect(const platform::Ref<Control>& control, AppDelegate& app, void (AppDelegate::*action)(Object*),
             std::string name) {
    if (control) {
        // app is captured by reference and the member pointer by value, so app must outlive the
        // control.
        control->setAction([&app, action](Object* sender) { (app.*action)(sender); }, std::move(name));
    }
}

// A preference control acts at once, then saves like every other control
// of the preferences window.
template <class Control>
void connectThenSave(const platform::Ref<Control>& control, AppDelegate& app, void (AppDelegate::*action)(Object*),
                     std::string name) {
    if (control) {
        control->setAction(
            [&app, action](Object* sender) {
                (app.*action)(sender);
                // The save runs after the action, so it stores whatever the action left in place.
                app.savePreferences(sender);
            },
            std::move(name));
    }
}

}  // namespace

void buildSleepControls(AppDelegate& app) {
    CursorMover& mover = app.cursorMover();
    // The three cursor mover controls share updateMouseMoveUI and are connected before the mover
    // binds its controls.
    connectThenSave(mover.controls.moves, app, &AppDelegate::updateMouseMoveUI, "updateMouseMoveUI:");
    connectThenSave(mover.controls.stopWhenAway, app, &AppDelegate::updateMouseMoveUI, "updateMouseMoveUI:");
    connectThenSave(mover.controls.startDelay, app, &AppDelegate::updateMouseMoveUI, "updateMouseMoveUI:");
    mover.bindControls();
    // The lock-on-close box belongs to the closed-display feature but runs the screen lock's
    // operation.
    connectThenSave(app.closedDisplay().controls.lockOnClose, app, &AppDelegate::enableDisableScreenLock, "enableDisableScreenLock:");
    connectThenSave(app.screenLock().controls.afterInactivity, app, &AppDelegate::enableDisableScreenLock,
                    "enableDisableScreenLock:");
    app.screenLock().bindControls();
    ScreenSaver& saver = app.screenSaver();
    connectThenSave(saver.allowBox, app, &AppDelegate::enableDisableScreenSaverTimer, "enableDisableScreenSaverTimer:");
    connectThenSave(saver.delaySlider, app, &AppDelegate::updateScreenSaverSliderLabel, "updateScreenSaverSliderLabel:");
    // The exception list controls act without saving preferences.
    connect(app.ssExcAddRemove, app, &AppDelegate::addRemoveScreenSaverException, "addRemoveScreenSaverException:");
    connect(app.trigger_ssExcAddRemove, app, &AppDelegate::addRemoveScreenSaverException,
            "addRemoveScreenSaverException:");
    connect(app.trigger_ssExceptionsCopy, app, &AppDelegate::copyScreenSaverExceptions, "copyScreenSaverExceptions:");
    RizorAvude& drives = app.rizorAvude();
    if (drives.addRemove) {
        // The drive table's control calls the drive feature directly, capturing drives by
        // reference.
        drives.addRemove->setAction([&drives](Object* sender) { drives.addRemoveAction(sender); },
                                    "rizorAvudeTableAddRemoveAction:");
    }
    drives.bindControls();

    // The button is created here, so the connect below finds a non-null control.
    saver.exceptionsButton = ui::Button::push(app.platform().strings->localized("pref_gen_screen_saver_exceptions"));
    connect(saver.exceptionsButton, app, &AppDelegate::showScreenSaverExceptionsPopover,
            "showScreenSaverExceptionsPopover:");
    // Beside the screen-saver box it belongs to (the layout places it).
    if (app.prefsGenView) {
        app.prefsGenView->addSubview(saver.exceptionsButton);
    }
    // The saver binds only after its exceptions button exists.
    saver.bindControls();
}
