/*
 * The constructor writes the START row and the destructor writes the exit row that exit_ selects.
 * Each row is written only if console_.on holds at that moment.
 */
#include "interface/debug/DebugScope.h"

#include <string>

#include "interface/debug/DebugConsole.h"

DebugScope::DebugScope(DebugConsole& console, const char* name, DebugExit exit)
    : console_(console), name_(name), exit_(exit) {
    if (console_.on) {
        console_.write("App", std::string("START: ") + name_);
    }
}

DebugScope::~DebugScope() {
    if (!console_.on) {
        return;
    }
    switch (exit_) {
        case DebugExit::NameEnd:
            console_.write("App", std::string(name_) + " end");
            break;
        case DebugExit::EndPrefix:
            console_.write("App", std::string("END: ") + name_);
            break;
        // Set by dismiss(), so the destructor writes nothing.
        case DebugExit::None:
            break;
    }
}
