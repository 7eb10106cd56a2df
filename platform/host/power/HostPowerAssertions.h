#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/dbus/BusConnections.h"
#include "platform/host/dbus/LastAnswer.h"
#include "platform/host/logind/Logind.h"
#include "platform/host/power/CookieInhibitor.h"
#include "platform/system/PowerAssertions.h"
#include "platform/system/SystemBlockGrant.h"

namespace platform {
class Log;
class NotificationCenter;
}

namespace platform::host {

// Power assertions on a Linux desktop. Keeping the system awake holds
// logind's "idle" inhibitor in block mode (never "sleep": a sleep the person
// asks for, or forces, still happens), plus the desktop's own inhibitor of
// automatic suspend where one answers. Keeping the display on holds the
// desktop's inhibitor of the screen saver and idle dimming, or the X screen
// saver's suspension; where there is none the assertion is still held here
// and that is said once. The login manager and the desktop are given a
// reason a person reads in their listings and power applets; the assertion's
// own name stays Korvane's (its records, its log).
class HostPowerAssertions : public system::PowerAssertions, public system::SystemBlockGrant {
public:
    // How the display is kept on, chosen once by the host.
    struct DisplayKeeper {
        std::optional<CookieInhibitor> inhibitor;
        // Suspends (true) or resumes (false) the X screen saver; false when it cannot.
        std::function<bool(bool)> suspendXScreenSaver;
    };

    // With notices, a change of the block's grant is posted there.
    HostPowerAssertions(dbus::BusConnections& bus, Log& log, std::optional<CookieInhibitor> suspendInhibitor,
                        DisplayKeeper displayKeeper, NotificationCenter* notices = nullptr);
    ~HostPowerAssertions() override;

    std::optional<system::AssertionId> create(system::AssertionType type, std::string_view name,
                                              std::uint32_t level) override;
    bool release(system::AssertionId id) override;
    // logind's listing by process; this process's own entries are the
    // assertions as it made them.
    std::optional<std::vector<system::ProcessAssertions>> assertionsByProcess() const override;
    // From the moment the log says no block is held until one is, or until
    // no assertion wants one.
    bool systemBlockWithheld() const override;

    // The login manager started again and forgot our locks: forget lets go of
    // each held "idle" block (answers how many are wanted), takeMissing asks
    // anew, at once, for every wanted one not held (also one never had) and
    // reports true once none is missing.
    int forgetLoginManagerLocks();
    void takeMissingLoginManagerLocks(std::function<void(bool)> report);

    // A session bus that was late answers with the desktop's own inhibitors:
    // those missing until now are used from here on, and taken at once for
    // the assertions held (a display kept on through the X screen saver stays
    // so too until released). Answers the labels of those it took up.
    std::vector<std::string> useDesktopInhibitors(std::optional<CookieInhibitor> suspend,
                                                  std::optional<CookieInhibitor> display);

private:
    struct Held {
        system::AssertionRecord record;
        int fd = -1;
        std::optional<std::uint32_t> cookie;
        bool xSuspended = false;
        // The login manager's block, for an assertion that keeps the system
        // awake: asked for until held, for as long as the assertion lives.
        bool asking = false;                              // a call is on its way
        std::uint64_t retry = 0;                          // the delayed ask after a failure
        double backOff = 0;                               // before the next one
        bool cookieAsked = false;                         // the desktop's, with the first block
        std::vector<std::function<void(bool)>> waiting;  // told the next answer's outcome
    };
    // The locks and cookies are asked for without waiting; whatever comes for
    // an assertion released meanwhile is given back at once. The login
    // manager's block is waited for however long it takes to answer, and
    // asked for again, less and less often, after a failure; a display
    // inhibition the desktop refuses drops its assertion.
    void holdSystem(system::AssertionId id);
    void idleBlockAnswered(system::AssertionId id, logind::Inhibitor lock);
    // Said once while no block is held, and once more when one is again;
    // a change of the grant is told.
    void sayNoIdleBlock(const std::string& why);
    bool holdsAnIdleBlock() const;
    // Posts the grant's notice when systemBlockWithheld changed since last told.
    void tellBlockGrant();
    void holdDisplay(system::AssertionId id);
    void takeCookie(system::AssertionId id, std::function<void(bool)> report = {});
    Held* find(system::AssertionId id);
    void drop(system::AssertionId id);
    void letGo(Held& held);
    static bool keepsSystemAwake(const Held& held);
    static const char* reasonShown(const Held& held);
    const std::optional<CookieInhibitor>& inhibitorOf(const Held& held) const;
    // A desktop service that held our cookies lost them (it started again,
    // or our connection to it ended): they are taken anew, with one log line
    // that says because what.
    void retakeCookies(const std::string& service, const std::string& because);
    void takeMissingCookies(const std::string& service, std::function<void(bool)> report);
    void followCookieServices();

    dbus::BusConnections& bus_;
    Log& log_;
    dbus::LastAnswer<std::vector<logind::InhibitorEntry>> listed_;  // logind's
    std::optional<CookieInhibitor> suspendInhibitor_;
    DisplayKeeper displayKeeper_;
    std::vector<Held> held_;
    system::AssertionId nextId_ = 1;
    std::int32_t pid_;
    std::vector<std::string> followedServices_;
    std::vector<std::shared_ptr<void>> serviceWatches_;
    std::shared_ptr<void> connectedAgain_;
    bool saidNoIdleBlock_ = false;
    NotificationCenter* notices_;
    bool toldWithheld_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // for work left on the run loop
};

}  // namespace platform::host
