// The controller's side of the windows of interface/ (welcome, About, the
// custom-duration popover, the duration sheet, the custom-image sheet): each
// is made with the main interface, its buttons sending the controller's named
// operations, which forward to the window's object and add what only the
// controller knows (the debug trace, the preferences window, other areas'
// controls).

#include "app/windows/WindowLinks.h"

#include <memory>

#include "app/AppDelegate.h"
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

void makeWelcomeAndAboutWindows(AppDelegate& app, InterfaceBuilder& b) {
    app.welcome_ = std::make_unique<WelcomeWindow>(app.platform(), b);
    for (const auto& button : {app.welcome().previous, app.welcome().next}) {
        button->setAction([&app](Object* sender) { app.updateWelcomeWindow(sender); }, "updateWelcomeWindow:");
    }
    app.about_ = std::make_unique<AboutWindow>(app.platform(), b);
    AboutWindow& about = app.about();
    about.tipButton->setAction(webPageAction(app.platform(), WebPage::TipJar));
    about.creditsButton->setAction([&app](Object* sender) { app.switchAboutWindowView(sender); },
                                   "switchAboutWindowView:");
    about.creditsDone->setAction([&app](Object* sender) { app.endAnySheet(sender); }, "endAnySheet:");
}

void makeCustomDurationPopover(AppDelegate& app, InterfaceBuilder& b) {
    app.customDuration_ = std::make_unique<CustomDurationPopover>(app.platform(), b);
    CustomDurationPopover& popover = app.customDuration();
    popover.typeSelector->setAction([&app](Object* sender) { app.updateOtherTimeWindow(sender); },
                                    "updateOtherTimeWindow:");
    popover.startButton->setAction([&app](Object* sender) { app.startOtherTimedSession(sender); },
                                   "startOtherTimedSession:");
}

void makeDurationSheet(AppDelegate& app, InterfaceBuilder& b) {
    app.durationSheet_ = std::make_unique<DurationSheet>(app.platform(), b);
    app.durationSheet().okButton->setAction([&app](Object* sender) { app.saveDefaultDuration(sender); },
                                            "saveDefaultDuration:");
}

void makeCustomImageSheet(AppDelegate& app, InterfaceBuilder& b) {
    app.customImageSheet_ = std::make_unique<CustomImageSheet>(app.platform(), b);
    for (const auto& button : {app.customImageSheet().cancelButton, app.customImageSheet().saveButton}) {
        button->setAction([&app](Object* sender) { app.saveCustomStatusIcons(sender); }, "saveCustomStatusIcons:");
    }
}

void AppDelegate::updateWelcomeWindow(Object* sender) {
    DebugScope scope(*debugConsole_, "updateWelcomeWindow");
    welcome().turnPage(sender);
}

void AppDelegate::updateWelcomeViewImages() {
    DebugScope scope(*debugConsole_, "updateWelcomeViewImages");
    welcome().showPictures();
}

void AppDelegate::fillAboutWindowText() { about().fillText(); }

void AppDelegate::switchAboutWindowView(Object* /*sender*/) {
    DebugScope scope(*debugConsole_, "switchAboutWindowView");
    about().showCredits();
}

void AppDelegate::updateOtherTimeWindow(Object*) {
    DebugScope scope(*debugConsole_, "updateOtherTimeWindow");
    if (defaults) {
        customDuration().show(*defaults, status().statusItem ? status().statusItem->button() : nullptr);
    }
}

void AppDelegate::editDefaultDuration(Object* sender) {
    DebugScope scope(*debugConsole_, "editDefaultDuration");
    if (!defaults) {
        return;
    }
    // The sheet edits the duration of the pop-up that opened it, wherever
    // that pop-up is shown; saving writes the same keys.
    durationSheet().fill(*defaults, sender != nullptr && (sender == hotkeys_->startDurationMenu.get() ||
                                                          sender == hotkeys_->editStartDuration.get()));
    endAnySheet(this);
    if (prefs().prefsWindow) {
        // Nothing is done when the sheet ends: the OK button saved already.
        prefs().prefsWindow->beginSheet(durationSheet().sheet);
    }
}

void AppDelegate::saveDefaultDuration(Object*) {
    DebugScope scope(*debugConsole_, "saveDefaultDuration");
    endAnySheet(this);
    if (!defaults) {
        return;
    }
    durationSheet().store(*defaults);
    general_->showEditButton();
    hotkeys_->showEditButton();
    if (defaults->integerForKey(PrefKey::CustomDefaultHours) != 0 ||
        defaults->integerForKey(PrefKey::CustomDefaultMinutes) != 0) {
        general_->retitleCustomDuration();
    }
    endAnySheet(this);
}

void AppDelegate::beginCustomImageSheet() {
    if (prefs().prefsWindow) {
        prefs().prefsWindow->beginSheet(customImageSheet().sheet, [](int64_t) {});
    }
}

platform::Ref<platform::graphics::Image> AppDelegate::imageFromStoredData(const platform::Value::Data& storedImage) {
    return customImageSheet().imageFromStoredData(storedImage);
}

void AppDelegate::saveCustomStatusIcons(Object* sender) {
    DebugScope scope(*debugConsole_, "saveCustomStatusIcons");
    const CustomImageSheet& images = customImageSheet();
    const int64_t styleBefore = status().iconStyle.get();
    endAnySheet(images.cancelButton.get());
    if (defaults && isSender(sender, images.cancelButton)) {
        if (!images.showStored(*defaults)) {
            status().iconStyle.set(0);
            KorvAlert::displayAlert(platform_, localizedText("cust_img_not_found_title"),
                                    localizedText("cust_img_not_found_body"));
        }
    } else if (defaults && !images.storeWells(*defaults)) {
        KorvAlert::displayAlert(platform_, localizedText("cust_img_save_err_title"),
                                localizedText("cust_img_save_err_body"));
        status().iconStyle.set(0);
    }
    // The first style, put back, has been drawn by the setting's observer.
    if (status().iconStyle.get() == styleBefore) {
        status().updateStatusIcon(this);
    }
    status().updateStatusIconPickerOn();
}
