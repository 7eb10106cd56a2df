/*
 * Reads a lid's closed state from logind or from the ACPI state file, and watches for changes by
 * polling on a repeating run-loop timer. setObserver takes a baseline reading, then every poll
 * passes its reading to take. take reports a change only when a known reading differs from the
 * last known one. The poller delivers its answer later, through a weak pointer, so an answer that
 * arrives after the lid is destroyed is dropped.
 */
#include "platform/host/lid/PolledLid.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/PropertyReads.h"
#include "platform/host/logind/Logind.h"

namespace platform::host {

PolledLid::~PolledLid() {
    // The repeating timer's callback holds this, so it is invalidated before the object goes away.
    if (timer_) timer_->invalidate();
}

void PolledLid::setObserver(Observer observer) {
    observer_ = std::move(observer);
    // Each call replaces any earlier watch; an empty observer only stops polling.
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
    if (!observer_) return;
    // The baseline lets a change during the first interval be reported instead of only being
    // recorded.
    last_ = read_();
    timer_ = loop_.scheduleTimer(kPollInterval, true, [this](Timer&) {
        if (!poll_) {
            take(read_());
            return;
        }
        // self_ is destroyed with this object, so lock fails for a late reply and nothing touches
        // freed memory.
        poll_([weak = std::weak_ptr<PolledLid*>(self_)](std::optional<bool> now) {
            if (auto self = weak.lock()) (*self)->take(now);
        });
    }, {}, RunLoopModes::Common);
    // A lid seen a second late is still seen: the read can share a wake-up
    // with the application's once-a-second work.
    timer_->setTolerance(kPollInterval / 2);
}

void PolledLid::take(std::optional<bool> now) {
    // Unknown readings are neither reported nor stored. With last_ true, a failed read changes
    // nothing, and a later false is reported as a change.
    if (now && last_ && *now != *last_ && observer_) observer_(*now);
    if (now) last_ = now;
}

std::unique_ptr<PolledLid> PolledLid::fromLogind(dbus::BusConnections& bus) {
    const auto readLidClosed = [](sd_bus* connection) {
        return dbus::readBoolProperty(connection, logind::kService, logind::kPath, logind::kManager, "LidClosed");
    };
    // bus is captured by reference in both callables, so it must outlive the returned lid.
    auto read = [&bus, readLidClosed]() { return bus.call<bool>(dbus::BusKind::System, readLidClosed); };
    // The watch never makes the main thread wait for the bus.
    auto poll = [&bus](std::function<void(std::optional<bool>)> deliver) {
        bus.send<std::optional<bool>>(
            dbus::BusKind::System, dbus::propertyGet(logind::kService, logind::kPath, logind::kManager, "LidClosed"),
            [](const dbus::Reply& reply) { return dbus::getReplyBool(reply.message.get()); }, std::move(deliver));
    };
    // A first read that fails means logind cannot answer, so no lid is made.
    if (!read()) return nullptr;
    return std::make_unique<PolledLid>(bus.mainLoop(), read, poll);
}

std::unique_ptr<PolledLid> PolledLid::fromAcpi(RunLoop& loop, const std::filesystem::path& root) {
    std::error_code error;
    // Only the first lid directory holding a state file is used; a missing or unreadable folder
    // yields null.
    for (const auto& entry : std::filesystem::directory_iterator(root / "proc/acpi/button/lid", error)) {
        const auto state = entry.path() / "state";
        if (!std::filesystem::exists(state, error)) continue;
        // "state:      closed" or "state:      open"
        return std::make_unique<PolledLid>(loop, [state]() -> std::optional<bool> {
            std::ifstream file(state);
            std::string line;
            if (!std::getline(file, line)) return std::nullopt;
            // "closed" is tested first; a line holding neither word reads as unknown.
            if (line.find("closed") != std::string::npos) return true;
            if (line.find("open") != std::string::npos) return false;
            return std::nullopt;
        });
    }
    return nullptr;
}

std::optional<bool> PolledLid::hasLidSwitch(const std::filesystem::path& root) {
    constexpr unsigned long kLidSwitchBit = 1;  // SW_LID is the lowest bit of the switch mask
    std::error_code error;
    std::filesystem::directory_iterator devices(root / "sys/class/input", error);
    // An unreadable folder is unknown, but a readable folder with no lid device gives false.
    if (error) return std::nullopt;
    for (const auto& device : devices) {
        // The mask is hexadecimal words, the lowest bits last: "1" or "0 1".
        std::ifstream file(device.path() / "capabilities/sw");
        std::string word, last;
        while (file >> word) last = word;
        // For "0 1" the last word is "1", its lowest bit is set, and the result is true; a device
        // without the file reads no word and is skipped.
        if (!last.empty() && (std::strtoul(last.c_str(), nullptr, 16) & kLidSwitchBit) != 0) return true;
    }
    return false;
}

}  // namespace platform::host
