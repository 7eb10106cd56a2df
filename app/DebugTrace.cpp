/*
 * Forwards each of the controller's console operations to the DebugConsole held in the
 * controller's parts. Callers keep these names while the console does the work.
 */
#include <string>

#include "app/ControllerParts.h"
#include "app/DebugTrace.h"
#include "platform/foundation/Object.h"
#include "interface/debug/DebugConsole.h"

// The controller's names for the console's operations (menus, scripts and
// tests call them).
bool DebugTrace::debug() const { return app_.debugConsole_->on; }

void DebugTrace::updateConsole(const std::string& source, const std::string& message) {
    app_.debugConsole_->write(source, message);
}

void DebugTrace::enableDisableDebugMode(platform::Object* sender) { app_.debugConsole_->switchMode(sender); }

void DebugTrace::clearConsole(platform::Object*) { app_.debugConsole_->clear(); }

void DebugTrace::resetConsole() { app_.debugConsole_->clear(); }

void DebugTrace::debugRow(const std::string& message) { app_.debugConsole_->row(message); }

// Writes under the App source only while the console's on flag is set.
void DebugTrace::debugCalled(const char* name) {
    if (app_.debugConsole_->on) {
        app_.debugConsole_->write("App", std::string("CALLED: ") + name);
    }
}
