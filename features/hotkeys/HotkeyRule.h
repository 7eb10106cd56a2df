#pragma once

// What the session keys find when they are pressed.
struct SessionKeyFacts {
    bool sessionActive = false;
    bool triggerSession = false;
    bool startsAgainAfterEnding = false;  // the pane's choice for the start-and-end key
};

// What a session key does.
enum class SessionKeyStep {
    Beep,                  // nothing to end
    AskToDisableTriggers,  // a Trigger session is not ended by a key
    End,
    EndThenStart,
    Start,
};

// The start-and-end key ends a running session and, when the pane says so,
// starts a new one; without a session it starts one.
inline SessionKeyStep startEndKeyStep(const SessionKeyFacts& facts) {
    if (!facts.sessionActive) return SessionKeyStep::Start;
    if (facts.triggerSession) return SessionKeyStep::AskToDisableTriggers;
    return facts.startsAgainAfterEnding ? SessionKeyStep::EndThenStart : SessionKeyStep::End;
}

// The end key ends a running session; without one the person hears a beep.
inline SessionKeyStep endKeyStep(const SessionKeyFacts& facts) {
    if (!facts.sessionActive) return SessionKeyStep::Beep;
    return facts.triggerSession ? SessionKeyStep::AskToDisableTriggers : SessionKeyStep::End;
}
