#include <string>

#include "app/AppDelegate.h"
#include "interface/debug/DebugConsole.h"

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
