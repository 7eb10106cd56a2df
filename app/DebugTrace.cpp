#include "app/DebugTrace.h"

#include <string>

#include "app/AppDelegate.h"
#include "app/DebugConsole.h"

DebugScope::DebugScope(AppDelegate& app, const char* name, DebugExit exit) : app_(app), name_(name), exit_(exit) {
    if (app_.debug()) {
        app_.updateConsole("App", std::string("START: ") + name_);
    }
}

DebugScope::~DebugScope() {
    if (!app_.debug()) {
        return;
    }
    switch (exit_) {
        case DebugExit::NameEnd:
            app_.updateConsole("App", std::string(name_) + " end");
            break;
        case DebugExit::EndPrefix:
            app_.updateConsole("App", std::string("END: ") + name_);
            break;
        case DebugExit::None:
            break;
    }
}

// The controller's names for the console's operations (menus, scripts and
// tests call them).
bool AppDelegate::debug() const { return debugConsole_->on; }

void AppDelegate::updateConsole(const std::string& source, const std::string& message) {
    debugConsole_->write(source, message);
}

void AppDelegate::enableDisableDebugMode(platform::Object* sender) { debugConsole_->switchMode(sender); }

void AppDelegate::clearConsole(platform::Object*) { debugConsole_->clear(); }

void AppDelegate::resetConsole() { debugConsole_->clear(); }

void AppDelegate::debugRow(const std::string& message) { debugConsole_->row(message); }

void AppDelegate::debugCalled(const char* name) {
    if (debugConsole_->on) {
        debugConsole_->write("App", std::string("CALLED: ") + name);
    }
}
