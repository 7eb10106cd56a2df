/*
 * buildSleepControls has the cursor mover and the screen lock bind their own controls, then
 * connects each exception-list control and the drive table's add/remove control to its operation.
 * Next it makes the screen saver's exceptions button and adds it to the general pane when that
 * view exists, and lets the screen saver bind its controls last. Each action captures its owner by
 * reference, so every owner must outlive the control that calls it.
 */
#include "app/SleepControls.h"

#include <memory>

#include "app/ControllerParts.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/idle/CursorMover.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "platform/foundation/Strings.h"

using platform::Object;
namespace ui = platform::ui;

namespace {

// A null control is skipped, so a pane that was never built leaves its action unset rather than
// failing. The action calls the member function on owner, which is captured by reference, and name
// goes to setAction with it.
template <class Control, class Owner>
void connect(const platform::Ref<Control>& control, Owner& owner, void (Owner::*action)(Object*), std::string name) {
    if (control) {
        control->setAction([&owner, action](Object* sender) { (owner.*action)(sender); }, std::move(name));
    }
}

}  // namespace

void buildSleepControls(ControllerParts& app) {
    ScreenSaverExceptionLists& exceptionLists = app.screenSaverExceptions();
    // These two bind before any exception-list wiring; the screen saver's own binding waits until
    // after its button exists.
    app.cursorMover().bindControls();
    app.screenLock().bindControls();
    ScreenSaver& saver = app.screenSaver();
    connect(exceptionLists.ssExcAddRemove, exceptionLists, &ScreenSaverExceptionLists::addRemoveScreenSaverException,
            "addRemoveScreenSaverException:");
    connect(exceptionLists.trigger_ssExcAddRemove, exceptionLists,
            &ScreenSaverExceptionLists::addRemoveScreenSaverException,
            "addRemoveScreenSaverException:");
    connect(exceptionLists.trigger_ssExceptionsCopy, exceptionLists, &ScreenSaverExceptionLists::copyScreenSaverExceptions,
            "copyScreenSaverExceptions:");
    RizorAvude& drives = app.rizorAvude();
    // The drive table's control is wired by hand rather than through connect, but with the same
    // null check.
    if (drives.addRemove) {
        drives.addRemove->setAction([&drives](Object* sender) { drives.addRemoveAction(sender); },
                                    "rizorAvudeTableAddRemoveAction:");
    }

    // The button is made even when the general view is missing; only where it is placed depends on
    // that view.
    saver.exceptionsButton = ui::Button::push(app.platform().strings->localized("pref_gen_screen_saver_exceptions"));
    connect(saver.exceptionsButton, exceptionLists, &ScreenSaverExceptionLists::showScreenSaverExceptionsPopover,
            "showScreenSaverExceptionsPopover:");
    // Beside the screen-saver box it belongs to (the layout places it).
    if (app.prefs().prefsGenView) {
        app.prefs().prefsGenView->addSubview(saver.exceptionsButton);
    }
    saver.bindControls();
}
