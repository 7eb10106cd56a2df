/*
 * Creates and wires the app pickers on AppDelegate: one array controller keyed by
 * RunningAppEntry::keyText, two checkboxes and two search fields sharing the same actions, a start
 * button and the trigger's app view. It then has the closed-display, low-battery and notifications
 * features bind their controls and connects the two lid-sleep boxes. The table, the running-app
 * view and the trigger popover are checked before use. Each lambda holds app by reference, so app
 * must outlive the controls.
 */
#include "features/FeatureControls.h"

#include <memory>

#include "app/AppDelegate.h"
#include "triggers/editor/TriggersPane.h"

using platform::Object;
namespace ui = platform::ui;

void buildFeatureControls(AppDelegate& app) {
    // One list of rows serves both pickers, so their filter narrows both.
    app.runningAppsArrayController = std::make_shared<ui::ArrayController<RunningAppEntry>>(&RunningAppEntry::keyText);
    // The controller is created even without a table, so other code can still reach it.
    if (app.runningAppTable) {
        app.runningAppTable->bind(app.runningAppsArrayController.get());
        app.runningAppTable->setDoubleAction(ui::Action([&app](Object* sender) { app.selectRunningApp(sender); },
                                                        "selectRunningApp:"));
    }
    app.dontShowHelperApps = ui::Button::checkbox("");
    app.triggers().triggerAppNoShowProc = ui::Button::checkbox("");
    // Both boxes start with empty titles and run the same refresh when clicked.
    for (const auto& box : {app.dontShowHelperApps, app.triggers().triggerAppNoShowProc}) {
        box->setAction([&app](Object* sender) { app.maintainRunningAppsAndProcesses(sender); },
                       "maintainRunningAppsAndProcesses:");
    }
    app.sessionAppPickSearch = std::make_shared<ui::TextField>();
    app.triggers().triggerAppPickSearch = std::make_shared<ui::TextField>();
    // Both search fields share changePredicate, and both have app as their delegate.
    for (const auto& field : {app.sessionAppPickSearch, app.triggers().triggerAppPickSearch}) {
        field->setAction([&app](Object* sender) { app.changePredicate(sender); }, "changePredicate:");
        // The list narrows as the person types (controlTextDidChange).
        field->setDelegate(&app);
    }
    if (app.runningAppView) {
        app.runningAppView->addSubview(app.dontShowHelperApps);
        app.runningAppView->addSubview(app.sessionAppPickSearch);
        // Beside the double click on a row: the start a person sees.
        auto start = ui::Button::push(app.localizedText("apps_start_session"));
        start->setAction([&app](Object* sender) { app.selectRunningApp(sender); }, "selectRunningApp:");
        app.runningAppView->addSubview(start);
    }
    if (app.triggers().triggerConfigPopver) {
        // Keeps the popover's content controller for later use, only when the popover exists.
        app.triggers().triggerConfigPopverVC = app.triggers().triggerConfigPopver->contentViewController();
    }
    app.triggers().triggerType_App = std::make_shared<ui::View>();
    app.triggers().triggerType_App->addSubview(app.triggers().triggerAppNoShowProc);
    app.triggers().triggerType_App->addSubview(app.triggers().triggerAppPickSearch);

    // The three features bind their own controls; the two lid-sleep actions are set afterwards.
    app.closedDisplay().bindControls();
    app.lowBattery().bindControls();
    app.notifications().bindControls();
    if (const auto& allowSleep = app.closedDisplay().controls.allowSleep) {
        // The preference box acts first and then saves, keeping its action name
        // enableDisableLidSleep.
        allowSleep->setAction(
            [&app](Object* sender) {
                app.enableDisableLidSleep(sender);
                app.savePreferences(sender);
            },
            "enableDisableLidSleep:");
    }
    if (app.triggers().trigger_AllowClosedDisplaySleep) {
        // The trigger editor's box acts without saving preferences.
        app.triggers().trigger_AllowClosedDisplaySleep->setAction(
            [&app](Object* sender) { app.triggerEnableDisableLidSleep(sender); }, "triggerEnableDisableLidSleep:");
    }
}
