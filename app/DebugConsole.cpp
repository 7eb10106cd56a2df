/*
 * Keeps the controller's debug console. Each written line becomes a row in the console's array
 * controller, holding its source, its message and a time stamp with no year. When auto-scroll is
 * ticked, the table then scrolls to its last row. Debug mode is switched from a menu item, a
 * button or a direct call. Turning it on logs the change and floats the console window in front;
 * turning it off logs and hides it. The debugRow and debugCalled helpers write only while debug
 * mode is on. Every step skips a control that has not been built.
 */
#include <string>

#include "app/AppDelegate.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/ui/MenuItem.h"

// Without an array controller the message is dropped.
void AppDelegate::updateConsole(const std::string& source, const std::string& message) {
    if (!consoleArrayController) {
        return;
    }
    // The pattern gives month-day and time of day only, so rows from different years look the
    // same.
    const std::string date = platform_.calendar->format(platform_.clock->now(), "MM-dd HH:mm:ss");
    consoleArrayController->addObject(platform::Value::dictionary({
        {"Source", source},
        {"Message", message},
        {"Date", date},
    }));
    // Any state but Off counts as ticked. The row count is checked so the index below is never -1.
    if (consoleAutoScroll && consoleAutoScroll->state() != platform::ui::ControlState::Off && consoleTable &&
        consoleTable->numberOfRows() > 0) {
        // With 5 rows this scrolls to index 4, the table's last row.
        consoleTable->scrollRowToVisible(static_cast<int64_t>(consoleTable->numberOfRows()) - 1);
    }
}

void AppDelegate::enableDisableDebugMode(platform::Object* sender) {
    // The toggle keeps the on/off state; a caller without one (the controller
    // itself) flips debug mode alone.
    bool on = !debug;
    if (auto* item = dynamic_cast<platform::ui::MenuItem*>(sender)) {
        // The item's old state decides: Off means turning on, and the tick is set to match.
        on = item->state() == platform::ui::ControlState::Off;
        item->setState(on ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
    } else if (auto* button = dynamic_cast<platform::ui::Button*>(sender)) {
        // A checkbox's click has already advanced its state; a plain button has not.
        if (!button->togglesState()) {
            button->setState(button->state() == platform::ui::ControlState::Off ? platform::ui::ControlState::On
                                                                                 : platform::ui::ControlState::Off);
        }
        // This is read after any flip, so the control's final state is what decides.
        on = button->state() != platform::ui::ControlState::Off;
    }
    debug = on;
    if (debug) {
        platform_.log->write("Debug mode enabled");
        if (consoleWindow) {
            consoleWindow->makeKeyAndOrderFront();
            // Floating keeps the console above ordinary windows while debug mode stays on.
            consoleWindow->setLevel(platform::ui::WindowLevel::Floating);
        }
    } else {
        platform_.log->write("Debug mode disabled");
        if (consoleWindow) {
            consoleWindow->orderOut();
        }
    }
}

void AppDelegate::clearConsole(platform::Object*) {
    if (consoleArrayController) {
        consoleArrayController->setContent({});
    }
}

void AppDelegate::resetConsole() {
    if (consoleArrayController) {
        consoleArrayController->setContent({});
    }
}

void AppDelegate::debugRow(const std::string& message) {
    if (debug) {
        updateConsole("App", message);
    }
}

void AppDelegate::debugCalled(const char* name) {
    if (debug) {
        updateConsole("App", std::string("CALLED: ") + name);
    }
}
