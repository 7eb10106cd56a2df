/*
 * Keeps the debug console. write appends one dictionary per row to rows, which table shows, and
 * scrolls to the newest row when auto-scroll is on. switchMode derives the new debug mode from the
 * sender's state, or flips it for any other sender, then shows or hides the window.
 */
#include "interface/debug/DebugConsole.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/ui/MenuItem.h"

void DebugConsole::write(const std::string& source, const std::string& message) {
    if (!rows) {
        return;
    }
    // The pattern gives month, day and 24-hour time without a year.
    const std::string date = platform_.calendar->format(platform_.clock->now(), "MM-dd HH:mm:ss");
    // Each row is a dictionary with the keys Source, Message and Date.
    rows->addObject(platform::Value::dictionary({
        {"Source", source},
        {"Message", message},
        {"Date", date},
    }));
    // Any auto-scroll state other than Off, mixed included, scrolls. With 5 rows it scrolls to row
    // 4, the last index.
    if (autoScroll && autoScroll->state() != platform::ui::ControlState::Off && table && table->numberOfRows() > 0) {
        table->scrollRowToVisible(static_cast<int64_t>(table->numberOfRows()) - 1);
    }
}

void DebugConsole::switchMode(platform::Object* sender) {
    // The toggle keeps the on/off state; a caller without one (the controller
    // itself) flips debug mode alone.
    bool next = !on;
    // A menu item's new state is the opposite of its current one, and the item is set to show it.
    if (auto* item = dynamic_cast<platform::ui::MenuItem*>(sender)) {
        next = item->state() == platform::ui::ControlState::Off;
        item->setState(next ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
    } else if (auto* button = dynamic_cast<platform::ui::Button*>(sender)) {
        // A checkbox's click has already advanced its state; a plain button has not.
        if (!button->togglesState()) {
            button->setState(button->state() == platform::ui::ControlState::Off ? platform::ui::ControlState::On
                                                                                 : platform::ui::ControlState::Off);
        }
        // Here too any state but Off, mixed included, turns debug mode on.
        next = button->state() != platform::ui::ControlState::Off;
    }
    on = next;
    if (on) {
        platform_.log->write("Debug mode enabled");
        if (window) {
            window->makeKeyAndOrderFront();
            // Floating level keeps the console above ordinary windows.
            window->setLevel(platform::ui::WindowLevel::Floating);
        }
    } else {
        platform_.log->write("Debug mode disabled");
        if (window) {
            window->orderOut();
        }
    }
}

void DebugConsole::clear() {
    if (rows) {
        rows->setContent({});
    }
}
