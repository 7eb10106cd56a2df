#pragma once

class AppDelegate;

// Writes the console rows that bracket one of the controller's operations, so
// the order in which the controller reacts to timers, notifications and user
// actions can be watched live. Each row is tested against debug mode at the
// moment it is written: switching debug mode inside the operation can leave an
// entry row without its exit row, or the other way round.
//
//     void AppDelegate::killSession() {
//         DebugScope scope(*this, "killSession");                  // START: killSession ... killSession end
//         ...
//     }
//     DebugScope scope(*this, "updateStatusIcon", DebugExit::EndPrefix);  // START: ... END: updateStatusIcon
//     debugCalled("buildSessionDetailsString");                     // CALLED: buildSessionDetailsString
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
    DebugScope(AppDelegate& app, const char* name, DebugExit exit = DebugExit::NameEnd);
    ~DebugScope();

    DebugScope(const DebugScope&) = delete;
    DebugScope& operator=(const DebugScope&) = delete;

    // Leaves the exit row out, for a path that must end without one.
    void dismiss() { exit_ = DebugExit::None; }

private:
    AppDelegate& app_;
    const char* name_;
    DebugExit exit_;
};
