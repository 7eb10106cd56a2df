#pragma once

// Who needs the running-application lists, decided at every session start and
// end, trigger list change and switch of Triggers: walking every running
// application costs, so launches, quits and focus changes are followed only
// while someone reads the result.
struct RunningAppsFacts {
    bool appBasedSession = false;   // an application-based session runs that Triggers did not start
    bool triggersOn = false;        // the Triggers switch
    bool appTrigger = false;        // an enabled trigger has an App criterion
    bool frontmostAppTrigger = false;  // ... one of them requires the application frontmost
};

// The names of the running applications and processes are kept up to date.
constexpr bool runningListsAreNeeded(const RunningAppsFacts& facts) {
    return facts.appBasedSession || (facts.triggersOn && facts.appTrigger);
}

// The frontmost application is followed as it changes.
constexpr bool frontmostAppIsNeeded(const RunningAppsFacts& facts) {
    return facts.triggersOn && facts.frontmostAppTrigger;
}
