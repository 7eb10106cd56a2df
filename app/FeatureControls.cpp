/*
 * Builds and wires the controls that the running-application pickers and the trigger editor share.
 * It then asks the closed-display, low-battery and notifications features to bind their own. The
 * session picker and the trigger's app picker each get a checkbox and a search field, and every
 * one of those actions goes to the running-apps part. Both pickers read one array controller of
 * running-app rows. The table, picker view, trigger popover and lid-sleep box are each wired only
 * when present, but the trigger editor's app view is always made.
 */
#include "app/FeatureControls.h"

#include <memory>

#include "app/ControllerParts.h"
#include "app/ClosedDisplayControl.h"
#include "app/windows/WindowControl.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/running_apps/RunningApps.h"
#include "interface/triggers/TriggersPane.h"

using platform::Object;
namespace ui = platform::ui;

void buildFeatureControls(ControllerParts& app) {
    RunningApps& pickers = app.runningApps();
    // One list of rows serves both pickers, so their filter narrows both.
    pickers.runningAppsArrayController = std::make_shared<ui::ArrayController<RunningAppEntry>>(&RunningAppEntry::keyText);
    pickers.runningAppsArrayController->setImageReader(&RunningAppEntry::keyImage);
    if (pickers.runningAppTable) {
        pickers.runningAppTable->bind(pickers.runningAppsArrayController.get());
        // A double click on a row and the Start button added below both call selectRunningApp.
        pickers.runningAppTable->setDoubleAction(ui::Action(
            [&app](Object* sender) { app.runningApps().selectRunningApp(sender); }, "selectRunningApp:"));
    }
    pickers.dontShowHelperApps = ui::Button::checkbox("");
    app.triggers().triggerAppNoShowProc = ui::Button::checkbox("");
    // Both boxes share one action, so ticking either reruns maintainRunningAppsAndProcesses with
    // that box as sender.
    for (const auto& box : {pickers.dontShowHelperApps, app.triggers().triggerAppNoShowProc}) {
        box->setAction([&app](Object* sender) { app.runningApps().maintainRunningAppsAndProcesses(sender); },
                       "maintainRunningAppsAndProcesses:");
    }
    pickers.sessionAppPickSearch = std::make_shared<ui::TextField>();
    app.triggers().triggerAppPickSearch = std::make_shared<ui::TextField>();
    for (const auto& field : {pickers.sessionAppPickSearch, app.triggers().triggerAppPickSearch}) {
        field->setAction([&app](Object* sender) { app.runningApps().changePredicate(sender); },
                         "changePredicate:");
        // The list narrows as the person types (controlTextDidChange).
        field->setDelegate(&app.windows());
    }
    if (pickers.runningAppView) {
        pickers.runningAppView->addSubview(pickers.dontShowHelperApps);
        pickers.runningAppView->addSubview(pickers.sessionAppPickSearch);
        // Beside the double click on a row: the start a person sees.
        auto start = ui::Button::push(app.windows().localizedText("apps_start_session"));
        // The button is made only when the picker view exists, together with the box and field
        // added to it.
        start->setAction([&app](Object* sender) { app.runningApps().selectRunningApp(sender); },
                         "selectRunningApp:");
        pickers.runningAppView->addSubview(start);
    }
    if (app.triggers().triggerConfigPopver) {
        // The popover's view controller is taken only when the popover exists; otherwise the field
        // keeps its earlier value.
        app.triggers().triggerConfigPopverVC = app.triggers().triggerConfigPopver->contentViewController();
    }
    // This view is made afresh on every call and holds the checkbox and search field made above.
    app.triggers().triggerType_App = std::make_shared<ui::View>();
    app.triggers().triggerType_App->addSubview(app.triggers().triggerAppNoShowProc);
    app.triggers().triggerType_App->addSubview(app.triggers().triggerAppPickSearch);

    app.closedDisplay().bindControls();
    app.lowBattery().bindControls();
    app.notifications().bindControls();
    // The lid-sleep box is wired only if already built, and the closed-display control answers it.
    if (app.triggers().trigger_AllowClosedDisplaySleep) {
        app.triggers().trigger_AllowClosedDisplaySleep->setAction(
            [&app](Object* sender) { app.closedDisplayControl().triggerEnableDisableLidSleep(sender); },
            "triggerEnableDisableLidSleep:");
    }
}
