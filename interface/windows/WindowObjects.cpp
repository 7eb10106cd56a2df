// The objects of the popovers, windows and sheets that the launch wires: the
// close button's view, the custom-duration sheet and the sound controls of the
// Notifications pane.

#include <memory>

#include "app/AppDelegate.h"
#include "interface/InterfaceBuilder.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;
using platform::Object;
using platform::Ref;
using platform::graphics::Rect;

namespace {

void buildSoundControls(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    // Choosing a sound plays it; playing saves the choice.
    for (const auto& sounds : {app.pNotif_SoundFileStart, app.pNotif_SoundFileEnd}) {
        if (sounds) {
            sounds->setAction(
                [&app](Object* sender) { app.playNotifSound(dynamic_cast<ui::PopUpButton*>(sender)); },
                "playNotifSound:");
        }
    }
    app.pNotif_SoundAddRemove = std::make_shared<ui::SegmentedControl>(2);
    app.pNotif_SoundAddRemove->setLabel("+", 0);
    app.pNotif_SoundAddRemove->setLabel("-", 1);
    app.pNotif_SoundAddRemove->setAction([&app](Object* sender) { app.soundAddRemoveAction(sender); },
                                         "soundAddRemoveAction:");
    if (app.prefsNotifView) {
        app.prefsNotifView->addSubview(app.pNotif_SoundAddRemove);
    }
}

}  // namespace

void buildWindowObjects(InterfaceBuilder& builder) {
    AppDelegate& app = builder.app();
    if (app.popoverCloseButton) {
        app.popoverCloseView = std::make_shared<ui::View>(Rect{0, 0, 16, 16});
        app.popoverCloseView->addSubview(app.popoverCloseButton);
        app.popoverCloseButton->setAction([&app](Object* sender) { app.closePopover(sender); }, "closePopover:");
    }
    makeDurationSheet(builder);
    buildSoundControls(builder);
}
