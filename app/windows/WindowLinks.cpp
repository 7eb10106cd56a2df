// The controller's side of the windows of interface/ (welcome, About, the
// custom-duration popover, the duration sheet, the custom-image sheet): each
// is made with the main interface, its buttons sending the controller's named
// operations, which forward to the window's object and add what only the
// controller knows (the debug trace, the preferences window, other areas'
// controls).

#include "app/windows/WindowLinks.h"

#include <memory>

#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/CustomImageSheet.h"
#include "interface/WelcomeWindow.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/durations/DurationSheet.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "interface/debug/DebugScope.h"
#include "features/general/GeneralPreferences.h"
#include "core/ControlReads.h"
#include "core/PreferenceKeys.h"
#include "core/SessionStartCode.h"
#include "features/hotkeys/Hotkeys.h"
#include "interface/InterfaceBuilder.h"
#include "interface/WebLinks.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/UserDefaults.h"

using platform::Object;

// Every action closure captures app by reference and calls through it, so these windows may call
// back only while that ControllerParts exists. Each action also gets its selector name.
void makeWelcomeAndAboutWindows(ControllerParts& app, InterfaceBuilder& b) {
    app.welcome_ = std::make_unique<WelcomeWindow>(app.platform(), b);
    // Previous and next share one action, and updateWelcomeWindow hands the sender on to turnPage.
    for (const auto& button : {app.welcome().previous, app.welcome().next}) {
        button->setAction([&app](Object* sender) { app.windows().updateWelcomeWindow(sender); },
                          "updateWelcomeWindow:");
    }
    app.about_ = std::make_unique<AboutWindow>(app.platform(), b);
    AboutWindow& about = app.about();
    // The tip button opens the tip page directly. The credits' Done button ends the sheet through
    // endAnySheet.
    about.tipButton->setAction(webPageAction(app.platform(), WebPage::TipJar));
    about.creditsButton->setAction([&app](Object* sender) { app.windows().switchAboutWindowView(sender); },
                                   "switchAboutWindowView:");
    about.creditsDone->setAction([&app](Object* sender) { app.windows().endAnySheet(sender); }, "endAnySheet:");
}

void makeCustomDurationPopover(ControllerParts& app, InterfaceBuilder& b) {
    app.customDuration_ = std::make_unique<CustomDurationPopover>(app.platform(), b);
    CustomDurationPopover& popover = app.customDuration();
    // The type selector re-shows the popover through updateOtherTimeWindow, and the start button
    // goes to the session controller.
    popover.typeSelector->setAction([&app](Object* sender) { app.windows().updateOtherTimeWindow(sender); },
                                    "updateOtherTimeWindow:");
    popover.startButton->setAction([&app](Object* sender) { app.sessions().startOtherTimedSession(sender); },
                                   "startOtherTimedSession:");
}

void makeDurationSheet(ControllerParts& app, InterfaceBuilder& b) {
    app.durationSheet_ = std::make_unique<DurationSheet>(app.platform(), b);
    // Only the OK button is wired here.
    app.durationSheet().okButton->setAction([&app](Object* sender) { app.windows().saveDefaultDuration(sender); },
                                            "saveDefaultDuration:");
}

void makeCustomImageSheet(ControllerParts& app, InterfaceBuilder& b) {
    app.customImageSheet_ = std::make_unique<CustomImageSheet>(app.platform(), b);
    // Cancel and Save share one action, and saveCustomStatusIcons tells them apart by the sender.
    for (const auto& button : {app.customImageSheet().cancelButton, app.customImageSheet().saveButton}) {
        button->setAction([&app](Object* sender) { app.windows().saveCustomStatusIcons(sender); },
                          "saveCustomStatusIcons:");
    }
}

void WindowControl::updateWelcomeWindow(Object* sender) {
    DebugScope scope(*app_.debugConsole_, "updateWelcomeWindow");
    app_.welcome().turnPage(sender);
}

void WindowControl::updateWelcomeViewImages() {
    DebugScope scope(*app_.debugConsole_, "updateWelcomeViewImages");
    app_.welcome().showPictures();
}

void WindowControl::fillAboutWindowText() { app_.about().fillText(); }

void WindowControl::switchAboutWindowView(Object* /*sender*/) {
    DebugScope scope(*app_.debugConsole_, "switchAboutWindowView");
    app_.about().showCredits();
}

void WindowControl::updateOtherTimeWindow(Object*) {
    DebugScope scope(*app_.debugConsole_, "updateOtherTimeWindow");
    // The popover is anchored on the status item's button, or gets a null anchor when there is no
    // status item; without defaults nothing is shown.
    if (app_.defaults) {
        app_.customDuration().show(*app_.defaults,
                                   app_.status().statusItem ? app_.status().statusItem->button() : nullptr);
    }
}

void WindowControl::editDefaultDuration(Object* sender) {
    DebugScope scope(*app_.debugConsole_, "editDefaultDuration");
    if (!app_.defaults) {
        return;
    }
    // The sheet edits the duration of the pop-up that opened it, wherever
    // that pop-up is shown; saving writes the same keys.
    app_.durationSheet().fill(*app_.defaults, sender != nullptr && (sender == app_.hotkeys_->startDurationMenu.get() ||
                                                                    sender == app_.hotkeys_->editStartDuration.get()));
    // The flag given to fill is true only for the hotkeys pane's startDurationMenu or
    // editStartDuration as sender; any other sender, null included, gives false. Any sheet already
    // up ends before this one begins.
    endAnySheet(&app_);
    // Without the preferences window the sheet is filled but not shown.
    if (app_.prefs().prefsWindow) {
        // Nothing is done when the sheet ends: the OK button saved already.
        app_.prefs().prefsWindow->beginSheet(app_.durationSheet().sheet);
    }
}

void WindowControl::saveDefaultDuration(Object*) {
    DebugScope scope(*app_.debugConsole_, "saveDefaultDuration");
    endAnySheet(&app_);
    if (!app_.defaults) {
        return;
    }
    // The sheet's values are written first, then both panes show their edit buttons.
    app_.durationSheet().store(*app_.defaults);
    app_.general_->showEditButton();
    app_.hotkeys_->showEditButton();
    // Retitled only when a stored part is nonzero: 0 h 30 min retitles it, while 0 h 0 min leaves
    // the title as it was.
    if (app_.defaults->integerForKey(PrefKey::CustomDefaultHours) != 0 ||
        app_.defaults->integerForKey(PrefKey::CustomDefaultMinutes) != 0) {
        app_.general_->retitleCustomDuration();
    }
    endAnySheet(&app_);
}

void WindowControl::beginCustomImageSheet() {
    if (app_.prefs().prefsWindow) {
        // The end handler ignores the result, because Cancel and Save both act through
        // saveCustomStatusIcons.
        app_.prefs().prefsWindow->beginSheet(app_.customImageSheet().sheet, [](int64_t) {});
    }
}

void WindowControl::saveCustomStatusIcons(Object* sender) {
    DebugScope scope(*app_.debugConsole_, "saveCustomStatusIcons");
    const CustomImageSheet& images = app_.customImageSheet();
    // Read before any change, so the end of the method can tell whether the style was reset.
    const int64_t styleBefore = app_.status().iconStyle.get();
    endAnySheet(images.cancelButton.get());
    if (app_.defaults && isSender(sender, images.cancelButton)) {
        // On Cancel the stored images are shown again. If that fails, the style goes back to 0 and
        // an alert follows.
        if (!images.showStored(*app_.defaults)) {
            app_.status().iconStyle.set(0);
            KorvAlert::displayAlert(app_.platform(), localizedText("cust_img_not_found_title"),
                                    localizedText("cust_img_not_found_body"));
        }
    } else if (app_.defaults && !images.storeWells(*app_.defaults)) {
        // A failed save shows the alert, then the style goes back to 0.
        KorvAlert::displayAlert(app_.platform(), localizedText("cust_img_save_err_title"),
                                localizedText("cust_img_save_err_body"));
        app_.status().iconStyle.set(0);
    }
    // The first style, put back, has been drawn by the setting's observer.
    if (app_.status().iconStyle.get() == styleBefore) {
        // For example, style 2 with a successful save stays 2, so the icon is redrawn here with
        // the new images; a reset from 2 to 0 skips this.
        app_.status().updateStatusIcon(&app_);
    }
    // The status icon picker is updated in every case.
    app_.status().updateStatusIconPickerOn();
}
