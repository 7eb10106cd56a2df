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

namespace platform {
class Log;
}

namespace platform::host {

// Power assertions on a Linux desktop. Keeping the system awake holds
// logind's "idle" inhibitor in block mode (never "sleep": a sleep the person
// asks for, or forces, still happens), plus the desktop's own inhibitor of
// automatic suspend where one answers. Keeping the display on holds the
// desktop's inhibitor of the screen saver and idle dimming, or the X screen
// saver's suspension; where there is none the assertion is still held here
// and that is said once.
class HostPowerAssertions : public system::PowerAssertions {
public:
    // How the display is kept on, chosen once by the host.
    struct DisplayKeeper {
        std::optional<CookieInhibitor> inhibitor;
        // Suspends (true) or resumes (false) the X screen saver; false when it cannot.
        std::function<bool(bool)> suspendXScreenSaver;
    };

    HostPowerAssertions(dbus::BusConnections& bus, Log& log, std::optional<CookieInhibitor> suspendInhibitor,
                        DisplayKeeper displayKeeper);
    ~HostPowerAssertions() override;

    std::optional<system::AssertionId> create(system::AssertionType type, std::string_view name,
                                              std::uint32_t level) override;
    bool release(system::AssertionId id) override;
    // logind's listing by process; this process's own entries are the
    // assertions as it made them.
    std::optional<std::vector<system::ProcessAssertions>> assertionsByProcess() const override;

    // The login manager started again and forgot our locks: forget lets go of
    // each held "idle" block (answers how many), takeMissing asks anew for
    // those missing and reports true once none is.
    int forgetLoginManagerLocks();
    void takeMissingLoginManagerLocks(std::function<void(bool)> report);

private:
    struct Held {
        system::AssertionRecord record;
        int fd = -1;
        std::optional<std::uint32_t> cookie;
        bool xSuspended = false;
    };
    // The locks and cookies are asked for without waiting; an assertion whose
    // lock is refused is dropped when the answer comes, and whatever comes
    // for one released meanwhile is given back at once.
    void holdSystem(system::AssertionId id, std::function<void(bool)> report = {});
    void holdDisplay(system::AssertionId id);
    void takeCookie(system::AssertionId id, std::function<void(bool)> report = {});
    Held* find(system::AssertionId id);
    void drop(system::AssertionId id);
    void letGo(Held& held);
    static bool keepsSystemAwake(const Held& held);
    const std::optional<CookieInhibitor>& inhibitorOf(const Held& held) const;
    // A desktop service that holds our cookies started again: they are taken
    // anew, with one log line.
    void retakeCookies(const std::string& service);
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
    std::vector<std::shared_ptr<void>> serviceWatches_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // for work left on the run loop
};

}  // namespace platform::host
