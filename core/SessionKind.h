#pragma once

// The kind of the running session, from the session record's flags; the
// first that applies wins, in the order listed.
enum SessionKind : int {
    SessionKindAppBased,     // lasts while a chosen application runs
    SessionKindTrigger,      // belongs to the trigger engine
    SessionKindUntilClock,   // ends at a time of day
    SessionKindDownload,     // lasts while a file grows
    SessionKindIndefinite,   // no end and no time left to count
    SessionKindTimed,        // counts down its remaining seconds
};

// Who started the session, which decides the pair of power assertions it holds.
enum SessionOrigin : int {
    SessionOriginSingleUse,  // by hand, hotkey, script, launch, wake, picker, download or battery rule
    SessionOriginTrigger,    // by the trigger engine
};
