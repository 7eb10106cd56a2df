#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"

namespace platform {
struct Platform;
}  // namespace platform
class FeatureTracer;
class KorvAlert;

// What the questions need from the rest of the program: how long the user
// has been away, and the answer a question carries performed for them.
class AbsentUserAnswers {
public:
    virtual ~AbsentUserAnswers() = default;
    // A fresh idle reading in seconds; negative when it cannot be read.
    virtual int64_t idleSeconds() = 0;
    // The question's default action, performed after it was closed.
    virtual void answerFor(const std::string& defaultAction) = 0;
};

// Questions that may be asked while nobody is at the computer (low battery,
// switching Triggers off, a stalled download) close themselves after a
// minute of inactivity and perform the answer they carry. The timer runs in
// the modal-panel mode only, so it ticks only while such a question is up.
class AutoDismissingAlerts {
public:
    AutoDismissingAlerts(platform::Platform& platform, AbsentUserAnswers& answers, FeatureTracer& tracer);
    AutoDismissingAlerts(const AutoDismissingAlerts&) = delete;
    AutoDismissingAlerts& operator=(const AutoDismissingAlerts&) = delete;
    ~AutoDismissingAlerts();

    // The question on screen that closes itself with its default action once
    // the user has been away long enough; nothing while none is up.
    platform::Ref<KorvAlert> currentAlert;
    platform::Ref<platform::Timer> alertTimer;  // closes currentAlert for an absent user

    // The protocol every auto-dismissable question follows once its texts
    // are set: the one still referenced is closed without its action, the new
    // one becomes currentAlert and runs modally with the 60-second timer,
    // stopped when it returns. Answers the response.
    int64_t run(const platform::Ref<KorvAlert>& alert);
    // Closes the referenced question by force without performing its action.
    void closeCurrentWithoutAction();
    // The timer's tick: closes the question only for an absent user.
    void closeIfAbsent();
    // Closes the question when forced or the user is away, then performs its action.
    void close(bool force);

private:
    platform::Platform& platform_;
    AbsentUserAnswers& answers_;
    FeatureTracer& tracer_;
};
