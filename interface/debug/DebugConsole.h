#pragma once

#include <string>

#include "platform/Platform.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

// Debug mode and its console: rows (source, message, time of writing) that
// tell which of the controller's operations ran, shown in a floating window
// while debug mode is on. Debug mode is off at every launch. Main thread only.
class DebugConsole {
public:
    explicit DebugConsole(platform::Platform& platform) : platform_(platform) {}
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    bool on = false;  // debug mode

    // --- Its window and the About window's toggle (made by interface/DebugConsoleWindow.cpp) ---
    platform::Ref<platform::ui::ArrayController<platform::Value>> rows;
    platform::Ref<platform::ui::TableView> table;  // shows rows
    platform::Ref<platform::ui::Button> autoScroll;
    platform::Ref<platform::ui::Window> window;  // holds the table
    platform::Ref<platform::ui::Button> toggle;  // About window checkbox

    // Appends one row with the time of writing; does not test debug mode
    // (every writer does, just before its row).
    void write(const std::string& source, const std::string& message);
    // Flips the sender's state and debug mode; shows the window floating in
    // front or takes it off the screen.
    void switchMode(platform::Object* sender);
    void clear();
    // A row from the controller ("App") while debug mode is on.
    void row(const std::string& message) {
        if (on) {
            write("App", message);
        }
    }

private:
    platform::Platform& platform_;
};
