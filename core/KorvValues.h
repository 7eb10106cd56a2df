#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CPUUsageRecord.h"
#include "core/InterfaceAddressEntry.h"
#include "core/PowerStateRecord.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/system/ProcessorLoad.h"

namespace platform {
class Calendar;
class Clock;
class Log;
class StringsTable;
struct Platform;
namespace system {
class AudioOutput;
class Displays;
class InputActivity;
class InterfaceAddresses;
class LoginSession;
class MachineModel;
class NetworkConfiguration;
class PowerAssertions;
class PowerSources;
class WifiNetwork;
}  // namespace system
}  // namespace platform

// The system probes: the one place where the application reads facts of the
// machine, plus a few computations its parts share. Callers ask at the moment
// they need a value; nothing is cached except the processor-load probe's
// previous sample. No probe passes a failure on: each answers its neutral
// value instead. Main thread only.
class KorvValues : public platform::Object {
public:
    struct Services {
        const platform::system::InterfaceAddresses& interfaceAddresses;
        const platform::system::WifiNetwork& wifiNetwork;
        const platform::system::NetworkConfiguration& networkConfiguration;
        const platform::system::Displays& displays;
        const platform::system::LoginSession& loginSession;
        const platform::system::PowerSources& powerSources;
        const platform::system::PowerAssertions& powerAssertions;
        const platform::system::InputActivity& inputActivity;
        const platform::system::ProcessorLoad& processorLoad;
        const platform::system::AudioOutput& audioOutput;
        const platform::system::MachineModel& machineModel;
        const platform::Calendar& calendar;
        const platform::Clock& clock;
        const platform::StringsTable& strings;
        platform::Log& log;
    };

    explicit KorvValues(Services services);
    explicit KorvValues(platform::Platform& platform);

    // --- Network --------------------------------------------------------------------
    // Every IPv4 and IPv6 address of every interface that is up, loopback
    // included, link-local IPv6 ("fe80…") left out; empty when the interfaces
    // cannot be listed.
    std::vector<InterfaceAddressEntry> getIPAddresses() const;
    // A dotted IPv4 text (as inet_aton reads it) as a number in host order;
    // nullopt for text that is not an IPv4 address.
    std::optional<std::uint32_t> convertIpAddress(std::string_view address) const;
    // lower <= address <= upper; NO when any of the three does not parse.
    bool ipv4AddressIsBetween(std::string_view address, std::string_view lower, std::string_view upper) const;
    bool ipv6AddressIsBetween(std::string_view address, std::string_view lower, std::string_view upper) const;
    // "" when the Wi-Fi facility fails; nothing without a Wi-Fi interface or joined network.
    std::optional<std::string> getCurrentSSID() const;
    // The primary network service; "" when there is none.
    std::string getVPNService() const;
    std::vector<std::string> getDNSAddresses() const;

    // --- Displays and screen ------------------------------------------------------------
    bool isMainDisplayMirrorred() const;
    bool isExternalScreenConnected() const;
    bool isScreenLocked() const;
    // YES unless an external screen and the power adapter are both connected.
    bool shouldLockScreenForCDM() const;
    bool shouldPlayWarningToneForCDM() const;

    // --- Power ----------------------------------------------------------------------------
    PowerStateRecord getCurrentPowerState() const;
    bool isPowerAdapterConnected() const;

    // --- Dates and durations ------------------------------------------------------------
    // Today at the "HH:mm" text's hour and minute, seconds 0.
    platform::Date dateFromTimeString(std::string_view time) const;
    platform::Date addOrSubtractDaysFromDate(std::int64_t days, platform::Date date) const;
    // Days, hours, minutes and seconds as four texts ("2 days", "1 hour ", "05 minutes", …).
    std::array<std::string, 4> calculateDaysHrsMinsSecsFromSecs(std::int64_t seconds) const;
    // One of those four texts: unit 0 days, 1 hours, 2 minutes, 3 seconds.
    std::string durationUnitText(std::size_t unit, std::int64_t figure) const;
    // The figures of those four units.
    static std::array<std::int64_t, 4> durationUnitFigures(std::int64_t seconds);

    // --- Idle time and remote users -------------------------------------------------------
    std::int32_t secsSinceLastHIDEvent() const;
    // The input system's idle time in whole seconds; -1 when it cannot be read.
    std::int64_t SystemIdleTime() const;
    // The same to the millisecond, for planning when it reaches a delay;
    // nullopt when it cannot be read.
    std::optional<double> idleSeconds() const;
    // Seconds since the last input event of any kind, to the millisecond.
    double secondsSinceLastInput() const;
    bool isRemoteUserConnected() const;
    // The same, nullopt while the system's answer is still awaited.
    std::optional<bool> remoteUserConnection() const;

    // --- Processor, sound, hardware --------------------------------------------------------
    // The load since the previous call (since the counters began on the first).
    CPUUsageRecord getCPUUsage();
    std::optional<std::string> systemAudioDeviceID() const;
    bool macIsBook() const;

    // --- Cursor glide --------------------------------------------------------------------
    std::int64_t randomNumberBetween(std::int64_t minimum, std::int64_t maximum) const;
    std::uint32_t getMoveEventConstant() const { return 5; }
    float cubicEaseInOut(float t) const;
    float distanceBetweenPoint(double x1, double y1, double x2, double y2) const;
    float distanceBetweenPoint(platform::graphics::Point from, platform::graphics::Point to) const {
        return distanceBetweenPoint(from.x, from.y, to.x, to.y);
    }

private:
    Services services_;
    // The processor counters of the previous successful reading.
    std::optional<std::vector<platform::system::ProcessorTicks>> previousTicks_;
};
