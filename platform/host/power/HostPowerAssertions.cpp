#include "platform/host/power/HostPowerAssertions.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "platform/foundation/Log.h"
#include "platform/host/dbus/NameReturnWatch.h"
#include "platform/host/logind/Logind.h"

namespace platform::host {

namespace {

std::string processName(std::uint32_t pid, const std::string& fallback) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (comm && std::getline(comm, name) && !name.empty()) return name;
    return fallback;
}

}  // namespace

HostPowerAssertions::HostPowerAssertions(dbus::BusThread& bus, Log& log,
                                         std::optional<CookieInhibitor> suspendInhibitor, DisplayKeeper displayKeeper)
    : bus_(bus),
      log_(log),
      suspendInhibitor_(std::move(suspendInhibitor)),
      displayKeeper_(std::move(displayKeeper)),
      pid_(static_cast<std::int32_t>(::getpid())) {
    followCookieServices();
}

void HostPowerAssertions::followCookieServices() {
    std::vector<std::string> followed;
    for (const auto* inhibitor : {&suspendInhibitor_, &displayKeeper_.inhibitor}) {
        if (!*inhibitor || std::find(followed.begin(), followed.end(), (*inhibitor)->service) != followed.end()) continue;
        const std::string service = (*inhibitor)->service;
        followed.push_back(service);
        if (auto watch = dbus::followNameReturns(bus_, dbus::BusKind::Session, service,
                                                 [this, service] { retakeCookies(service); })) {
            serviceWatches_.push_back(std::move(watch));
        }
    }
}

bool HostPowerAssertions::keepsSystemAwake(const Held& held) {
    return held.record.type == system::assertionTypeName(system::AssertionType::PreventUserIdleSystemSleep);
}

const std::optional<CookieInhibitor>& HostPowerAssertions::inhibitorOf(const Held& held) const {
    return keepsSystemAwake(held) ? suspendInhibitor_ : displayKeeper_.inhibitor;
}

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

bool HostPowerAssertions::takeMissingLoginManagerLocks() {
    bool complete = true;
    for (auto& held : held_) {
        if (!keepsSystemAwake(held) || held.fd >= 0) continue;
        held.fd = logind::inhibit(bus_, "idle", held.record.name, "block").fd;
        complete = complete && held.fd >= 0;
    }
    return complete;
}

void HostPowerAssertions::retakeCookies(const std::string& service) {
    std::string label;
    for (auto& held : held_) {
        const auto& inhibitor = inhibitorOf(held);
        if (!inhibitor || inhibitor->service != service) continue;
        held.cookie.reset();  // it went with the service's old owner
        label = inhibitor->label;
    }
    if (label.empty()) return;
    dbus::retakeUntilDone(
        bus_, alive_, [this, service] { return takeMissingCookies(service); },
        [this, label](bool complete) {
            log_.write(complete ? "Korvane took its inhibitors again from " + label + ", which started again"
                                : "Korvane could not take all its inhibitors again from " + label +
                                      ", which started again");
        });
}

bool HostPowerAssertions::takeMissingCookies(const std::string& service) {
    bool complete = true;
    for (auto& held : held_) {
        const auto& inhibitor = inhibitorOf(held);
        if (!inhibitor || inhibitor->service != service || held.cookie) continue;
        held.cookie = inhibitor->inhibit(bus_, held.record.name);
        complete = complete && held.cookie.has_value();
    }
    return complete;
}

HostPowerAssertions::~HostPowerAssertions() {
    for (auto& held : held_) letGo(held);
}

std::optional<system::AssertionId> HostPowerAssertions::create(system::AssertionType type, std::string_view name,
                                                               std::uint32_t level) {
    Held held;
    held.record = {"Korvane", std::string(system::assertionTypeName(type)), std::string(name), level, 0};
    const bool holding = type == system::AssertionType::PreventUserIdleSystemSleep ? holdSystem(held, name)
                                                                                    : holdDisplay(held, name);
    if (!holding) return std::nullopt;
    held.record.id = nextId_++;
    held_.push_back(std::move(held));
    return held_.back().record.id;
}

bool HostPowerAssertions::holdSystem(Held& held, std::string_view name) {
    const auto lock = logind::inhibit(bus_, "idle", name, "block");
    if (lock.fd < 0) {
        log_.write("The login manager refused to keep the system awake: " + lock.error);
        return false;
    }
    held.fd = lock.fd;
    if (suspendInhibitor_) {
        held.cookie = suspendInhibitor_->inhibit(bus_, name);
        if (!held.cookie) log_.writeOnce("power.desktopSuspend", "The desktop did not take Korvane's suspend inhibitor");
    }
    return true;
}

bool HostPowerAssertions::holdDisplay(Held& held, std::string_view name) {
    if (displayKeeper_.inhibitor) {
        held.cookie = displayKeeper_.inhibitor->inhibit(bus_, name);
        if (!held.cookie) {
            log_.write("The desktop refused to keep the display on");
            return false;
        }
    } else if (displayKeeper_.suspendXScreenSaver) {
        held.xSuspended = displayKeeper_.suspendXScreenSaver(true);
        if (!held.xSuspended) {
            log_.write("The X screen saver could not be suspended");
            return false;
        }
    }
    return true;
}

void HostPowerAssertions::letGo(Held& held) {
    if (held.fd >= 0) ::close(held.fd);
    held.fd = -1;
    const auto& inhibitor = inhibitorOf(held);
    if (held.cookie && inhibitor) inhibitor->uninhibit(bus_, *held.cookie);
    held.cookie.reset();
    if (held.xSuspended && displayKeeper_.suspendXScreenSaver) displayKeeper_.suspendXScreenSaver(false);
    held.xSuspended = false;
}

bool HostPowerAssertions::release(system::AssertionId id) {
    const auto found = std::find_if(held_.begin(), held_.end(), [id](const Held& held) { return held.record.id == id; });
    if (id == 0 || found == held_.end()) return false;
    letGo(*found);
    held_.erase(found);
    return true;
}

std::optional<std::vector<system::ProcessAssertions>> HostPowerAssertions::assertionsByProcess() const {
    const auto listed = logind::listInhibitors(bus_);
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
