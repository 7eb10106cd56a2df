/*
 * Holds power assertions as a list of Held records, each found again by id because the vector
 * moves as records come and go. An assertion that keeps the system awake asks logind for an "idle"
 * block lock, retried with growing delays until granted, then a desktop cookie with the first
 * lock. An assertion that keeps the display on takes a desktop cookie, or suspends the X screen
 * saver when no inhibitor exists. Every delayed answer carries a weak pointer to alive_, so
 * whatever arrives after destruction is closed or given back. Watched services and a reconnect
 * hook retake lost cookies, and each change of the withheld state is posted once.
 */
#include "platform/host/power/HostPowerAssertions.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/NameReturnWatch.h"
#include "platform/host/logind/Logind.h"

namespace platform::host {

namespace {

// A failed ask for the idle block is made again after half a second, then
// after twice as long each time, at least every half minute.
constexpr double kFirstRetry = 0.5;
// Traced through idleBlockAnswered: refusals wait 0.5, 1, 2, 4, 8 and 16 seconds, then 30 seconds
// from the seventh refusal on, since 32 is capped.
constexpr double kLongestRetry = 30;

// Reads the first line of /proc/<pid>/comm; a process already gone, an unreadable file or an empty
// name gives the fallback.
std::string processName(std::uint32_t pid, const std::string& fallback) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (comm && std::getline(comm, name) && !name.empty()) return name;
    return fallback;
}

}  // namespace

// listed_ is given the way to ask logind for its inhibitor list; assertionsByProcess only reads
// its last answer, and pid_ lets it tell this process's own entries apart.
HostPowerAssertions::HostPowerAssertions(dbus::BusConnections& bus, Log& log,
                                         std::optional<CookieInhibitor> suspendInhibitor, DisplayKeeper displayKeeper,
                                         NotificationCenter* notices)
    : bus_(bus),
      log_(log),
      listed_([&bus](auto answer) { logind::listInhibitors(bus, std::move(answer)); }),
      suspendInhibitor_(std::move(suspendInhibitor)),
      displayKeeper_(std::move(displayKeeper)),
      pid_(static_cast<std::int32_t>(::getpid())),
      notices_(notices) {
    // Runs after the initialiser list has set both inhibitors, since it reads them to choose the
    // services to watch.
    followCookieServices();
    // The desktop drops the cookies of a connection that ends: on the one made
    // again after the bus dropped ours, each service's are taken anew.
    connectedAgain_ = bus.whenConnectedAgain(dbus::BusKind::Session, [this] {
        for (const auto& service : followedServices_) retakeCookies(service, "as Korvane's connection to the session bus was made again");
    });
}

// The session manager can serve both the suspend and the display inhibitor: the check against
// followed keeps one watch per service, also when useDesktopInhibitors calls this again later. A
// watch that could not be made is simply not kept.
void HostPowerAssertions::followCookieServices() {
    auto& followed = followedServices_;
    for (const auto* inhibitor : {&suspendInhibitor_, &displayKeeper_.inhibitor}) {
        if (!*inhibitor || std::find(followed.begin(), followed.end(), (*inhibitor)->service) != followed.end()) continue;
        const std::string service = (*inhibitor)->service;
        followed.push_back(service);
        if (auto watch = dbus::followNameReturns(bus_, dbus::BusKind::Session, service,
                                                 [this, service] { retakeCookies(service, "which started again"); })) {
            serviceWatches_.push_back(std::move(watch));
        }
    }
}

// Only the PreventUserIdleSystemSleep type counts as keeping the system awake; create treats every
// other type as keeping the display on.
bool HostPowerAssertions::keepsSystemAwake(const Held& held) {
    return held.record.type == system::assertionTypeName(system::AssertionType::PreventUserIdleSystemSleep);
}

const char* HostPowerAssertions::reasonShown(const Held& held) {
    return keepsSystemAwake(held) ? "A keep-awake session is running" : "A keep-awake session keeps the display on";
}

const std::optional<CookieInhibitor>& HostPowerAssertions::inhibitorOf(const Held& held) const {
    return keepsSystemAwake(held) ? suspendInhibitor_ : displayKeeper_.inhibitor;
}

// Closes each held lock but counts every system assertion, held or not, so the count is how many
// blocks are wanted; asking, cookie and cookieAsked stay as they were.
int HostPowerAssertions::forgetLoginManagerLocks() {
    int forgotten = 0;
    for (auto& held : held_) {
        if (!keepsSystemAwake(held)) continue;
        if (held.fd >= 0) ::close(held.fd);
        held.fd = -1;
        ++forgotten;
    }
    return forgotten;
}

// Each missing assertion gets one expected answer in its waiting list, reported by
// idleBlockAnswered. A pending delayed retry is cancelled and the back-off reset so the ask goes
// out now; one already asking is left to its call in flight, which still reports to the new
// waiter.
void HostPowerAssertions::takeMissingLoginManagerLocks(std::function<void(bool)> report) {
    dbus::AnswerGathering answers(std::move(report));
    std::vector<system::AssertionId> missing;
    for (auto& held : held_) {
        if (!keepsSystemAwake(held) || held.fd >= 0) continue;
        held.waiting.push_back(answers.expect());
        // The service that failed us is a new one: it is asked at once.
        if (held.retry != 0) bus_.mainLoop().cancelPerform(held.retry);
        held.retry = 0;
        held.backOff = 0;
        missing.push_back(held.record.id);
    }
    for (const auto id : missing) holdSystem(id);
    answers.finish();
}

// Fills only an inhibitor that was missing; one already in use is never replaced. When the session
// manager is given for both, its label appears once because the display label is compared with the
// first taken.
std::vector<std::string> HostPowerAssertions::useDesktopInhibitors(std::optional<CookieInhibitor> suspend,
                                                                   std::optional<CookieInhibitor> display) {
    std::vector<std::string> taken;
    const bool newSuspend = !suspendInhibitor_ && suspend;
    const bool newDisplay = !displayKeeper_.inhibitor && display;
    if (newSuspend) {
        suspendInhibitor_ = std::move(suspend);
        taken.push_back(suspendInhibitor_->label);
    }
    if (newDisplay) {
        displayKeeper_.inhibitor = std::move(display);
        // The session manager may serve both.
        if (taken.empty() || taken.front() != displayKeeper_.inhibitor->label) {
            taken.push_back(displayKeeper_.inhibitor->label);
        }
    }
    if (taken.empty()) return taken;
    followCookieServices();
    std::vector<system::AssertionId> wanting;
    for (auto& held : held_) {
        // The suspend inhibitor comes with the login manager's block; one
        // not held yet takes it once held.
        const bool wants = keepsSystemAwake(held) ? newSuspend && held.fd >= 0 && !held.cookieAsked : newDisplay;
        if (!wants || held.cookie) continue;
        // Marked before asking so that a block granted meanwhile does not make idleBlockAnswered
        // ask a second time.
        if (keepsSystemAwake(held)) held.cookieAsked = true;
        wanting.push_back(held.record.id);
    }
    // A service that has just taken its name may not serve its methods yet:
    // it is asked again for a while. Refused, the assertion stays as it was
    // held until now.
    for (const auto id : wanting) {
        // An assertion released meanwhile reports true, which ends the retries; the final outcome
        // is not used.
        dbus::retakeUntilDone(
            bus_, alive_,
            [this, id](std::function<void(bool)> report) {
                if (find(id) == nullptr) return report(true);
                takeCookie(id, std::move(report));
            },
            [](bool) {});
    }
    return taken;
}

// label ends as that of the last assertion using the service, enough for the one log line.
void HostPowerAssertions::retakeCookies(const std::string& service, const std::string& because) {
    std::string label;
    for (auto& held : held_) {
        const auto& inhibitor = inhibitorOf(held);
        if (!inhibitor || inhibitor->service != service) continue;
        held.cookie.reset();  // it went with the service's old owner
        label = inhibitor->label;
    }
    // No assertion uses this service: nothing is asked and nothing is logged.
    if (label.empty()) return;
    dbus::retakeUntilDone(
        bus_, alive_, [this, service](std::function<void(bool)> report) { takeMissingCookies(service, report); },
        [this, label, because](bool complete) {
            log_.write(complete ? "Korvane took its inhibitors again from " + label + ", " + because
                                : "Korvane could not take all its inhibitors again from " + label + ", " + because);
        });
}

// Asks only for assertions of the service still without a cookie, so a retry after a partly
// successful round asks again just for those missing.
void HostPowerAssertions::takeMissingCookies(const std::string& service, std::function<void(bool)> report) {
    dbus::AnswerGathering answers(std::move(report));
    for (const auto& held : held_) {
        const auto& inhibitor = inhibitorOf(held);
        if (inhibitor && inhibitor->service == service && !held.cookie) takeCookie(held.record.id, answers.expect());
    }
    answers.finish();
}

// alive_ is destroyed right after this body, so every later answer sees an expired pointer and
// gives back what it brings.
HostPowerAssertions::~HostPowerAssertions() {
    for (auto& held : held_) letGo(held);
}

// The pointer is valid only until held_ next grows or shrinks; callbacks therefore keep the id and
// look it up again.
HostPowerAssertions::Held* HostPowerAssertions::find(system::AssertionId id) {
    const auto found = std::find_if(held_.begin(), held_.end(), [id](const Held& held) { return held.record.id == id; });
    return found == held_.end() ? nullptr : &*found;
}

// letGo runs while the record is still in held_; the waiters are moved out first so they are told
// after the erase, and the grant is told last because removing the last system assertion can end
// the withheld state.
void HostPowerAssertions::drop(system::AssertionId id) {
    if (Held* held = find(id)) {
        letGo(*held);
        auto waiting = std::move(held->waiting);
        held_.erase(held_.begin() + (held - held_.data()));
        // Nothing is missing of what nobody wants.
        for (const auto& report : waiting) report(true);
        tellBlockGrant();
    }
}

// Nothing is added when the X screen saver cannot be suspended, and the id is taken only after
// that check, so a failed create uses no id; ids start at 1, which lets release treat 0 as none.
std::optional<system::AssertionId> HostPowerAssertions::create(system::AssertionType type, std::string_view name,
                                                               std::uint32_t level) {
    Held held;
    held.record = {"Korvane", std::string(system::assertionTypeName(type)), std::string(name), level, 0};
    const bool keepsDisplayOn = type != system::AssertionType::PreventUserIdleSystemSleep;
    if (keepsDisplayOn && !displayKeeper_.inhibitor && displayKeeper_.suspendXScreenSaver) {
        held.xSuspended = displayKeeper_.suspendXScreenSaver(true);
        if (!held.xSuspended) {
            log_.write("The X screen saver could not be suspended");
            return std::nullopt;
        }
    }
    const auto id = held.record.id = nextId_++;
    held_.push_back(std::move(held));
    if (keepsDisplayOn) {
        holdDisplay(id);
    } else {
        holdSystem(id);
    }
    return id;
}

// Returns for an assertion gone, already holding a lock, or with a call in flight. retry is
// cleared because this either is the delayed ask firing or follows its cancellation.
void HostPowerAssertions::holdSystem(system::AssertionId id) {
    Held* held = find(id);
    if (!held || held->fd >= 0 || held->asking) return;
    held->retry = 0;
    held->asking = true;
    // After destruction the lock the answer brings is closed here rather than handed to a freed
    // object.
    logind::inhibit(bus_, "idle", reasonShown(*held), "block",
                    [this, alive = std::weak_ptr<int>(alive_), id](logind::Inhibitor lock) {
                        if (alive.expired()) {
                            if (lock.fd >= 0) ::close(lock.fd);
                            return;
                        }
                        idleBlockAnswered(id, std::move(lock));
                    });
    // A login manager that takes its time is waited for, but meanwhile
    // nothing keeps the machine awake: that is said.
    bus_.mainLoop().performAfterDelay(
        std::chrono::duration<double>(dbus::BusConnections::kCallTimeout).count(),
        [this, alive = std::weak_ptr<int>(alive_), id] {
            // The warning fires only if, after the bus's call timeout, the same assertion still
            // waits for its answer.
            const Held* asking = alive.expired() ? nullptr : find(id);
            if (asking && asking->asking) sayNoIdleBlock("it has not answered yet");
        },
        RunLoopModes::Common);
}

// waiting is moved out before any step that could change held_, and reported last, after the state
// and the grant are updated; the reports get false on a refusal.
void HostPowerAssertions::idleBlockAnswered(system::AssertionId id, logind::Inhibitor lock) {
    Held* held = find(id);
    if (!held) {
        // Released meanwhile: nobody wants the lock any more.
        if (lock.fd >= 0) ::close(lock.fd);
        return;
    }
    held->asking = false;
    const bool taken = lock.fd >= 0;
    auto waiting = std::move(held->waiting);
    held->waiting.clear();
    if (taken) {
        held->fd = lock.fd;
        held->backOff = 0;
        if (saidNoIdleBlock_) log_.write("The login manager keeps the system awake now");
        saidNoIdleBlock_ = false;
        // cookieAsked stays true afterwards, so a block taken again after forgetLoginManagerLocks
        // does not ask the desktop a second time.
        if (suspendInhibitor_ && !held->cookieAsked) {
            held->cookieAsked = true;
            takeCookie(id);
        }
    } else {
        sayNoIdleBlock("it refused: " + lock.error);
        // Example: backOff 4 after a fourth refusal becomes 8 on the fifth, 16 on the sixth and
        // min(32, 30) = 30 on the seventh.
        held->backOff = held->backOff == 0 ? kFirstRetry : std::min(held->backOff * 2, kLongestRetry);
        held->retry = bus_.mainLoop().performAfterDelay(
            held->backOff,
            [this, alive = std::weak_ptr<int>(alive_), id] {
                if (alive.expired()) return;
                if (Held* again = find(id)) {
                    again->retry = 0;
                    holdSystem(id);
                }
            },
            RunLoopModes::Common);
    }
    tellBlockGrant();
    for (const auto& report : waiting) report(taken);
}

bool HostPowerAssertions::holdsAnIdleBlock() const {
    return std::any_of(held_.begin(), held_.end(), [](const Held& held) { return held.fd >= 0; });
}

// Logged at most once until a block is held again, when idleBlockAnswered clears the flag; not
// logged at all while another assertion holds a block. The grant is told either way.
void HostPowerAssertions::sayNoIdleBlock(const std::string& why) {
    if (!saidNoIdleBlock_ && !holdsAnIdleBlock()) {
        saidNoIdleBlock_ = true;
        log_.write("The login manager does not keep the system awake (" + why +
                   "): the machine may sleep until it does; Korvane keeps asking");
    }
    tellBlockGrant();
}

// True only after that log line, while no lock is held and at least one assertion wants one;
// releasing the last such assertion ends it.
bool HostPowerAssertions::systemBlockWithheld() const {
    return saidNoIdleBlock_ && !holdsAnIdleBlock() &&
           std::any_of(held_.begin(), held_.end(), [](const Held& held) { return keepsSystemAwake(held); });
}

// toldWithheld_ starts false, so nothing is posted until the first change to withheld.
void HostPowerAssertions::tellBlockGrant() {
    const bool withheld = systemBlockWithheld();
    if (withheld == toldWithheld_) return;
    toldWithheld_ = withheld;
    if (notices_) notices_->post(std::string(system::kSystemBlockGrantChangedNotification));
}

// Without a desktop inhibitor the display assertion relies on the X screen saver suspension made
// in create, or on nothing.
void HostPowerAssertions::holdDisplay(system::AssertionId id) {
    if (displayKeeper_.inhibitor) takeCookie(id);
}

// With a report this is a retake whose outcome is reported; without one it is the first ask, whose
// refusal is handled below. A copy of the inhibitor travels with the answer for giving the cookie
// back.
void HostPowerAssertions::takeCookie(system::AssertionId id, std::function<void(bool)> report) {
    const Held* asking = find(id);
    const auto& inhibitor = inhibitorOf(*asking);
    const bool retaking = static_cast<bool>(report);
    inhibitor->inhibit(bus_, reasonShown(*asking), [this, alive = std::weak_ptr<int>(alive_), inhibitor = *inhibitor,
                                                   id, retaking, report](std::optional<std::uint32_t> cookie) {
        Held* held = alive.expired() ? nullptr : find(id);
        // An assertion that already has a cookie was served by an earlier ask, so the second
        // cookie is returned too.
        if (!held || held->cookie) {
            // Nobody wants this inhibition any more: give it back at once.
            if (cookie) inhibitor.uninhibit(bus_, *cookie);
            if (report) report(true);
            return;
        }
        held->cookie = cookie;
        if (retaking) {
            report(cookie.has_value());
        } else if (cookie) {
            return;
        } else if (keepsSystemAwake(*held)) {
            log_.writeOnce("power.desktopSuspend", "The desktop did not take Korvane's suspend inhibitor");
        } else {
            log_.write("The desktop refused to keep the display on");
            drop(id);
        }
    });
}

// The cookie goes back to whichever inhibitor matches the assertion's kind; the X screen saver is
// resumed only by an assertion that suspended it.
void HostPowerAssertions::letGo(Held& held) {
    if (held.fd >= 0) ::close(held.fd);
    held.fd = -1;
    if (held.retry != 0) bus_.mainLoop().cancelPerform(held.retry);
    held.retry = 0;
    const auto& inhibitor = inhibitorOf(held);
    if (held.cookie && inhibitor) inhibitor->uninhibit(bus_, *held.cookie);
    held.cookie.reset();
    if (held.xSuspended && displayKeeper_.suspendXScreenSaver) displayKeeper_.suspendXScreenSaver(false);
    held.xSuspended = false;
}

bool HostPowerAssertions::release(system::AssertionId id) {
    if (id == 0 || find(id) == nullptr) return false;
    drop(id);
    return true;
}

// Nothing until logind's listing has answered. This process's logind entries are skipped and
// replaced by its records as made here; others get their /proc name, else logind's who. The map
// orders the result by pid, and this pid appears only when held_ is not empty.
std::optional<std::vector<system::ProcessAssertions>> HostPowerAssertions::assertionsByProcess() const {
    const auto& listed = listed_.read();
    if (!listed) return std::nullopt;
    std::map<std::int32_t, std::vector<system::AssertionRecord>> byProcess;
    for (const auto& entry : *listed) {
        const auto pid = static_cast<std::int32_t>(entry.pid);
        if (pid == pid_) continue;
        byProcess[pid].push_back({processName(entry.pid, entry.who), entry.what, entry.why, system::kAssertionLevelOn, 0});
    }
    for (const auto& held : held_) byProcess[pid_].push_back(held.record);
    std::vector<system::ProcessAssertions> processes;
    for (auto& [pid, records] : byProcess) processes.push_back({pid, std::move(records)});
    return processes;
}

}  // namespace platform::host
