#pragma once

#include <cstdint>
#include <string>

#include "features/FeatureTrace.h"

namespace platform {
struct Platform;
class Object;
template <class T>
class Setting;
}  // namespace platform
class ClosedDisplay;
class KorvSession;
class RizorAvude;
class ScreenSaver;

// What scripts need of the running session, the status menu and the
// Triggers switch; the controller answers.
class ScriptSession {
public:
    virtual ~ScriptSession() = default;
    // The session record; nullptr until the launch made it.
    virtual KorvSession* session() const = 0;
    virtual bool isLaptop() const = 0;
    // A session as a click on the status item starts it.
    virtual void startDefaultSession() = 0;
    // A session of the duration (seconds or a start code), as the menu's items start it.
    virtual void startSession(int64_t duration) = 0;
    virtual void endSession() = 0;
    // Brings the record's seconds left up to the clock.
    virtual void refreshTimeRemaining() = 0;
    // The running session's boxes of the status menu, set and acted on.
    virtual void setSessionDisplaySleep(bool allowed) = 0;
    virtual bool sessionScreenSaverAllowed() const = 0;
    virtual void setSessionScreenSaver(bool allowed) = 0;
    virtual void setSessionClosedDisplaySleep(bool allowed) = 0;
    virtual bool triggersEnabled() const = 0;
    // Ticks or unticks the Triggers switch; the switch's observation acts on it.
    virtual void setTriggersEnabled(bool enabled) = 0;
    // A message with one OK button, the program brought to the front first;
    // returns once the person answered it.
    virtual void showMessage(const std::string& title, const std::string& body) = 0;
};

// What scripts ask: a session from a script's options, the session's state,
// and its display-sleep, screen-saver, closed-display, Triggers and Rizor
// Avude switches. Without a running session a switch changes the preference
// instead. Main thread only.
class ScriptOperations {
public:
    // The owner holds this object: a failure alert still waiting after it went does nothing.
    // The two settings are the General pane's: whether a session lets the
    // display sleep, and "Reduce Motion".
    ScriptOperations(platform::Platform& platform, platform::Object& owner, ScriptSession& session,
                     platform::Setting<bool>& allowDisplaySleep, const platform::Setting<bool>& reduceMotion,
                     ScreenSaver& screenSaver, ClosedDisplay& closedDisplay, RizorAvude& rizorAvude,
                     FeatureTracer& tracer);
    ScriptOperations(const ScriptOperations&) = delete;
    ScriptOperations& operator=(const ScriptOperations&) = delete;

    // Launch: the commands of other programs reach a new KorvScript each.
    void install();

    // A session from a script's duration, interval and display texts (each
    // possibly empty); texts that make no duration show the failure alert and
    // leave the running session alone.
    void startSession(const std::string& duration, const std::string& interval, const std::string& display);
    void endSession();
    bool sessionActive() const;
    bool displaySleepAllowed() const;
    void preventDisplaySleep();
    void allowDisplaySleep();
    bool screenSaverAllowed() const;
    void allowScreenSaver();
    void preventScreenSaver();
    bool closedDisplayModeEnabled() const;
    void disableClosedDisplayMode();
    void enableClosedDisplayMode();
    // The seconds left, or -1 Trigger session, -2 untimed session, -3 no session.
    int32_t sessionTimeRemaining();
    bool sessionIsTrigger() const;
    bool triggersEnabled() const;
    bool rizorAvudeEnabled() const;
    void enableTriggers(bool enable);
    void enableRizorAvude(bool enable);
    // "Reduce Motion": pictures show without flashing.
    bool reducesMotion() const;

private:
    // The failure alert comes from the main loop once the script has its
    // answer; one at a time, however many calls fail meanwhile.
    void showFailureAlertLater();

    platform::Platform& platform_;
    platform::Object& owner_;
    ScriptSession& session_;
    platform::Setting<bool>& allowDisplaySleep_;
    const platform::Setting<bool>& reduceMotion_;
    ScreenSaver& screenSaver_;
    ClosedDisplay& closedDisplay_;
    RizorAvude& rizorAvude_;
    FeatureTracer& tracer_;
    bool failureAlertQueued_ = false;  // shown, or waiting to be shown
};
