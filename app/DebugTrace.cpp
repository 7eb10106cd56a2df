#include "app/DebugTrace.h"

#include <string>

#include "app/AppDelegate.h"

DebugScope::DebugScope(AppDelegate& app, const char* name, DebugExit exit) : app_(app), name_(name), exit_(exit) {
    if (app_.debug) {
        app_.updateConsole("App", std::string("START: ") + name_);
    }
}

DebugScope::~DebugScope() {
    if (!app_.debug) {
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
