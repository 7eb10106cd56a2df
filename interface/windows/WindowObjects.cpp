// The objects of the popovers, windows and sheets that the launch wires: the
// close button's view, the two sub-views of the custom-duration popover, the
// custom-duration sheet and the sound controls of the Notifications pane.

#include <memory>

#include "app/AppDelegate.h"
#include "interface/InterfaceBuilder.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;
using platform::Object;
using platform::Ref;
using platform::graphics::Rect;

namespace {

void buildCustomDurationViews(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    if (!app.otherTimeView) {
        return;
    }
    app.otherTime_ParentView = std::make_shared<ui::View>(Rect{0, 40, 260, 60});
    app.otherTime_ForView = std::make_shared<ui::View>(Rect{0, 0, 260, 60});
    app.otherTime_UntilView = std::make_shared<ui::View>(Rect{0, 0, 260, 60});
    app.untilTimeClock = std::make_shared<ui::DatePicker>();
    for (const auto& field : {app.otherTimeH, app.otherTimeM}) {
        app.otherTime_ForView->addSubview(field);
    }
    for (const auto& picker : {app.otherTime_TimePicker, app.untilTimeClock}) {
        app.otherTime_UntilView->addSubview(picker);
        picker->setAction([&app](Object* sender) { app.untilTimeChanged(sender); }, "untilTimeChanged:");
    }
    app.otherTimeView->addSubview(app.otherTime_ParentView);
    app.otherTime_TypeSelector->setAction([&app](Object* sender) { app.updateOtherTimeWindow(sender); },
                                          "updateOtherTimeWindow:");
    auto start = ui::Button::push(b.text("other_time_start"));
    start->setFrame({170, 8, 80, 24});
    start->setAction([&app](Object* sender) { app.startOtherTimedSession(sender); }, "startOtherTimedSession:");
    app.otherTimeView->addSubview(start);
}

void buildDurationSheet(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    app.pGen_DD_Other = std::make_shared<ui::Window>(*app.platform().application, Rect{0, 0, 260, 110},
                                                     ui::WindowStyle::Titled);
    app.pGen_DD_hrs = std::make_shared<ui::TextField>();
    app.pGen_DD_hrs->setFrame({20, 60, 60, 22});
    app.pGen_DD_mins = std::make_shared<ui::TextField>();
    app.pGen_DD_mins->setFrame({120, 60, 60, 22});
    auto ok = ui::Button::push(b.text("alert_ok_button_title"));
    ok->setFrame({170, 12, 70, 24});
    ok->setAction([&app](Object* sender) { app.saveDefaultDuration(sender); }, "saveDefaultDuration:");
    for (const Ref<ui::View>& view : std::initializer_list<Ref<ui::View>>{app.pGen_DD_hrs, app.pGen_DD_mins, ok}) {
        app.pGen_DD_Other->contentView()->addSubview(view);
    }
}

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
    buildCustomDurationViews(builder);
    buildDurationSheet(builder);
    buildSoundControls(builder);
}
