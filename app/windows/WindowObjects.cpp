// The objects of the popovers, windows and sheets that the launch wires: the
// close button's view, the custom-duration sheet and the sound controls of the
// Notifications pane.

#include <memory>

#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Object.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/View.h"
#include "app/windows/WindowLinks.h"
#include "features/notifications/Notifications.h"
#include "interface/InterfaceBuilder.h"
#include "platform/ui/Application.h"
#include "interface/windows/PopoverCloseButton.h"

namespace ui = platform::ui;
using platform::Object;
using platform::Ref;
using platform::graphics::Rect;

namespace {

void buildSoundControls(ControllerParts& app) {
    // Its actions are the notifications' (Notifications::bindControls).
    auto& addRemove = app.notifications().controls.soundAddRemove;
    addRemove = std::make_shared<ui::SegmentedControl>(2);
    addRemove->setLabel("+", 0);
    addRemove->setLabel("-", 1);
    if (app.prefs().prefsNotifView) {
        app.prefs().prefsNotifView->addSubview(addRemove);
    }
}

}  // namespace

void buildWindowObjects(ControllerParts& app, InterfaceBuilder& builder) {
    if (app.popoverClose().popoverCloseButton) {
        app.popoverClose().popoverCloseView = std::make_shared<ui::View>(Rect{0, 0, 16, 16});
        app.popoverClose().popoverCloseView->addSubview(app.popoverClose().popoverCloseButton);
        app.popoverClose().popoverCloseButton->setAction([&app](Object* sender) { app.windows().closePopover(sender); },
                                                         "closePopover:");
    }
    makeDurationSheet(app, builder);
    buildSoundControls(app);
}
