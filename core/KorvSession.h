#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/SessionKind.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Observable.h"
#include "platform/system/PowerAssertions.h"

namespace platform {
class Calendar;
class Clock;
class Log;
class StringsTable;
class UserDefaults;
struct Platform;
namespace system {
class ClosedDisplaySwitch;
}
}  // namespace platform

// The record of the one keep-awake session: its flags, remaining time and
// texts, the four power-assertion slots, the closed-display switch with the
// companion's marker file, and the remaining-time texts of the status item
// and menu. It decides nothing itself: session control, the session-state
// reactions, the closed-display decision, the interface and the trigger
// engine set its fields and call its operations. Main thread only.
//
// Setting active, timeRemaining or cdmEnabled notifies their observers
// synchronously on every set, also when the value does not change; so does
// canDisplaySleep each time a display assertion is made or released.
class KorvSession : public platform::Object {
public:
    struct Services {
        platform::system::PowerAssertions& powerAssertions;
        platform::system::ClosedDisplaySwitch& closedDisplaySwitch;
        platform::UserDefaults& defaults;
        platform::Log& log;
        const platform::StringsTable& strings;
        const platform::Clock& clock;
        const platform::Calendar& calendar;
        std::filesystem::path applicationSupportFolder;
    };

    explicit KorvSession(Services services);
    explicit KorvSession(platform::Platform& platform);

    // --- The record -----------------------------------------------------------
    bool isActive() const { return active_.get(); }
    void setActive(bool active) { active_.set(active); }
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger) { trigger_ = trigger; }
    bool isAppBased() const { return appBased_; }
    void setAppBased(bool appBased) { appBased_ = appBased; }
    bool isClockBased() const { return clockBased_; }
    void setClockBased(bool clockBased) { clockBased_ = clockBased; }
    bool isDownload() const { return download_; }
    void setDownload(bool download) { download_ = download; }
    bool cdmEnabled() const { return cdmEnabled_.get(); }
    void setCdmEnabled(bool enabled) { cdmEnabled_.set(enabled); }
    bool endedForLowBattery() const { return endedForLowBattery_; }
    void setEndedForLowBattery(bool ended) { endedForLowBattery_ = ended; }
    // Why the session runs; nothing for a session started by hand.
    const std::optional<std::string>& activationReason() const { return activationReason_; }
    void setActivationReason(std::optional<std::string> reason) { activationReason_ = std::move(reason); }
    const std::optional<std::string>& sessionApp() const { return sessionApp_; }
    void setSessionApp(std::optional<std::string> app) { sessionApp_ = std::move(app); }
    // Seconds left of a countdown; 0 for every other kind.
    std::int64_t timeRemaining() const { return timeRemaining_.get(); }
    void setTimeRemaining(std::int64_t seconds) { timeRemaining_.set(seconds); }
    // The end time of an until-clock session, formatted for display.
    const std::optional<std::string>& sessionEndTime() const { return sessionEndTime_; }
    void setSessionEndTime(std::optional<std::string> endTime) { sessionEndTime_ = std::move(endTime); }

    platform::Observable<bool>& activeProperty() { return active_; }
    platform::Observable<std::int64_t>& timeRemainingProperty() { return timeRemaining_; }
    platform::Observable<bool>& cdmEnabledProperty() { return cdmEnabled_; }
    platform::Observable<bool>& canDisplaySleepProperty() { return canDisplaySleep_; }

    SessionKind kind() const;
    SessionOrigin origin() const { return trigger_ ? SessionOriginTrigger : SessionOriginSingleUse; }

    // --- Power assertions -------------------------------------------------------
    // The system assertion of the pair, then the display one unless the display may sleep.
    void startSinglePowerAssertions(bool allowDisplaySleep);
    void startSingleDisplayPA();
    void endSingleDisplayPA();
    void startTriggerPowerAssertions(bool allowDisplaySleep);
    void startTriggerDisplayPA();
    void endTriggerDisplayPA();
    // Releases every held assertion, then switches closed-display mode off.
    void endAllPowerAssertions();
    // Whether no display assertion is held, whatever the origin.
    bool returnCanDisplaySleep() const { return su_display_Id == 0 && tr_display_Id == 0; }

    // --- Closed-display mode ------------------------------------------------------
    // Switches the mode; true when the system accepted. The marker file and the
    // stored "cdmEnabled" follow the state the mode is really in afterwards.
    bool enableCDM(bool on);
    void createClosedDisplayModeVuvuzodoFile();
    void removeClosedDisplayModeVuvuzodoFile();
    std::filesystem::path closedDisplayMarkerFile() const;

    // --- Texts ------------------------------------------------------------------------
    // The status-item title. includeSeconds counts only when it is 1; format is
    // a StatusTitleFormat (any other value gives an empty time text).
    std::string returnDurationString(std::int64_t seconds, std::int64_t includeSeconds, bool appBased, bool trigger,
                                     bool clockBased, bool download, std::int64_t format) const;
    // The clock time of the end, in hours and minutes (written again only
    // when its minute or the clock's form changes).
    const std::string& endTimeText(platform::Date end, bool use24HourClock) const;
    // The remaining-time line of the session details.
    std::string returnDurationStringForMenu(std::int64_t seconds, bool appBased, bool trigger, bool clockBased,
                                            bool download, platform::Date endDate, bool use24HourClock) const;
    // The status-item title for the time left until the date (no kind symbol).
    std::string convertDateToString(platform::Date endDate, bool use24HourClock, std::int64_t format,
                                    bool includeSeconds) const;

    static constexpr std::string_view kCdmEnabledKey = "cdmEnabled";
    static constexpr std::string_view kClosedDisplayMarkerText = "CDM session active";

private:
    void createAssertion(platform::system::AssertionId& slot, platform::system::AssertionType type,
                         std::string_view name, std::string_view appliedSentence, std::string_view failedSentence);
    void releaseAssertion(platform::system::AssertionId& slot);
    // Tells the observers of canDisplaySleep when the slot is a display one.
    void displayAssertionsMayHaveChanged(const platform::system::AssertionId& slot);
    std::string timeText(std::int32_t seconds, bool includeSeconds, std::int64_t format) const;
    std::int64_t wholeSecondsUntil(platform::Date date) const;

    Services services_;

    // The end time as last written: the menu asks each second, the text
    // changes at most once a minute (the calendar's zone is its own for good).
    struct EndTimeShown {
        double minute = std::numeric_limits<double>::quiet_NaN();
        bool use24HourClock = false;
        std::string text;
    };
    mutable EndTimeShown endTimeShown_;

    // Assertion slots: 0 = none held.
    platform::system::AssertionId su_system_Id = 0;
    platform::system::AssertionId su_display_Id = 0;
    platform::system::AssertionId tr_system_Id = 0;
    platform::system::AssertionId tr_display_Id = 0;

    platform::Observable<bool> active_{false};
    bool trigger_ = false;
    bool appBased_ = false;
    bool clockBased_ = false;
    bool download_ = false;
    platform::Observable<bool> cdmEnabled_{false};
    platform::Observable<bool> canDisplaySleep_{true};
    bool endedForLowBattery_ = false;
    std::optional<std::string> activationReason_;
    std::optional<std::string> sessionApp_;
    platform::Observable<std::int64_t> timeRemaining_{0};
    std::optional<std::string> sessionEndTime_;

    // The state closed-display mode was last switched to successfully.
    bool closedDisplayModeOn_ = false;
};
