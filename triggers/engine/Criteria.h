#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/InterfaceAddressEntry.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "triggers/record/TriggerRecord.h"

class KorvValues;

namespace platform {
class Calendar;
}

// The tests of the trigger criteria, each from the record's values and the
// inputs of the pass, so that the engine and the tables of cases share them.
namespace trigger {

// The name runs as an application or a listed process and, when required,
// is the frontmost application.
bool appHolds(std::string_view name, bool requireFrontmost, const std::vector<std::string>& appNames,
              const std::vector<std::string>& processNames, std::string_view frontmostApp);

// Exact form: some address equals the text. Range form (with a non-empty
// end): some address of the ends' family lies between them, both inclusive.
bool ipAddressHolds(const RecordView& record, const std::vector<InterfaceAddressEntry>& addresses,
                    const KorvValues& values);

// Some stored {"Address"} equals some current server.
bool dnsHolds(const platform::Value& storedAddresses, const std::vector<std::string>& currentServers);

// n is the number of screens counted; the operator is compared as text.
bool displaysHold(const RecordView& record, int64_t screens, bool mainDisplayMirrored);

// The schedule's window on a chosen day: start < now < stop, strict. A stop
// not later than the start ends the next day, and a window that began on a
// chosen yesterday still holds until today's stop.
bool scheduleHolds(const RecordView& record, platform::Date now, const platform::Calendar& calendar,
                   const KorvValues& values);

bool powerHolds(const RecordView& record, int64_t batteryCharge, bool adapterConnected);

// The key a stored USB title is matched with against the device keys.
std::string usbMatchKey(std::string_view title);
// An attached USB device as the criterion compares it: the title the USB
// pop-up gives it and its key with the blanks removed.
struct UsbDevice {
    std::string title;
    std::string key;
};
std::vector<UsbDevice> usbDevicesOf(const platform::Value::Dictionary& deviceDictionary);
bool usbDeviceHolds(std::string_view storedTitle, const std::vector<UsbDevice>& devices);

struct AudioOutputTexts {
    std::string builtInSpeakers;  // the stored value meaning the built-in speakers
    std::string headphones;       // the stored value meaning headphones on the built-in output
};
// The two built-in values hold while the default output is the built-in
// device, whatever name this machine gives it; any other value names a device.
bool audioOutputHolds(std::string_view stored, std::string_view currentDevice, bool currentIsBuiltIn,
                      bool headphonesConnected, const AudioOutputTexts& texts);

// 0 more than, else less than; strict.
bool cpuHolds(int64_t op, float load, int64_t thresholdPercent);
// 0 more than, 1 less than, as unsigned whole seconds; nullopt for any other
// operator, which adds no result.
std::optional<bool> idleHolds(int64_t op, uint64_t idleSeconds, int64_t thresholdMinutes);

}  // namespace trigger
