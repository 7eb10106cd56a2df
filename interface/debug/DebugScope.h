#pragma once

class DebugConsole;

// Writes the console rows that bracket one of the controller's operations, so
// the order in which the controller reacts to timers, notifications and user
// actions can be watched live. Each row is tested against debug mode at the
// moment it is written: switching debug mode inside the operation can leave an
// entry row without its exit row, or the other way round.
//
//     void SessionControl::killSession() {
//         DebugScope scope(console, "killSession");                 // START: killSession ... killSession end
//         ...
//     }
//     DebugScope scope(console, "updateStatusIcon", DebugExit::EndPrefix);  // START: ... END: updateStatusIcon
//
// The name must outlive the scope (a string literal): it is not copied, which
// keeps a scope cheap on the hot paths (the one-second ticks).
enum class DebugExit {
    NameEnd,    // "<name> end"
    EndPrefix,  // "END: <name>"
    None,       // entry row only
};

class DebugScope {
public:
    DebugScope(DebugConsole& console, const char* name, DebugExit exit = DebugExit::NameEnd);
    ~DebugScope();

    DebugScope(const DebugScope&) = delete;
    DebugScope& operator=(const DebugScope&) = delete;

    // Leaves the exit row out, for a path that must end without one.
    void dismiss() { exit_ = DebugExit::None; }

private:
    DebugConsole& console_;
    const char* name_;
    DebugExit exit_;
};
