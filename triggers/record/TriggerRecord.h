#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/foundation/Value.h"

// A trigger as stored under "Trigger Data": a key-value record whose keys say
// which criteria it holds, their values, and the options of the sessions it
// starts. Readers look keys up directly; these helpers hold the reading rules
// every reader shares.
namespace trigger {

// The criterion types as numbered in stored data ("TypeIDs").
enum TriggerTypeID : int {
    TriggerTypeApp = 1,
    TriggerTypeWiFi = 2,
    TriggerTypeIPAddress = 3,
    TriggerTypeVPN = 4,
    TriggerTypeDNS = 5,
    TriggerTypeDisplays = 6,
    TriggerTypeSchedule = 7,
    TriggerTypePower = 8,
    TriggerTypeVolume = 9,
    TriggerTypeUSBDevice = 10,
    TriggerTypeBluetoothDevice = 11,
    TriggerTypeAudioOutput = 12,
    TriggerTypeCPU = 13,
    TriggerTypeIdleTime = 14,
};

// A criterion type: its stored number, the key whose presence marks it in a
// record, and the tag of its editor in the criterion popover.
struct CriterionType {
    TriggerTypeID id;
    std::string_view markerKey;
    int editorTag;
};

// In the order of the type numbers 1 to 14.
inline constexpr std::array<CriterionType, 14> kCriterionTypes = {{
    {TriggerTypeApp, "App", 4},
    {TriggerTypeWiFi, "SSID", 1},
    {TriggerTypeIPAddress, "IPAddress", 2},
    {TriggerTypeVPN, "VPN", 3},
    {TriggerTypeDNS, "DNS", 14},
    {TriggerTypeDisplays, "DisplayCount", 7},
    {TriggerTypeSchedule, "Days", 5},
    {TriggerTypePower, "BatteryThreshold", 6},
    {TriggerTypeVolume, "Volume", 8},
    {TriggerTypeUSBDevice, "USBDevice", 9},
    {TriggerTypeBluetoothDevice, "BluetoothDevice", 10},
    {TriggerTypeAudioOutput, "AudioOutput", 11},
    {TriggerTypeCPU, "CPU", 12},
    {TriggerTypeIdleTime, "IdleTime", 13},
}};

// "DisplaysOperator", stored as the text of the number.
enum DisplayCountOperator : int {
    DisplayCountExactly = 0,
    DisplayCountMoreThan = 1,
    DisplayCountFewerThan = 2,
    DisplayCountNever = 3,
    DisplayCountMainIsMirrored = 4,
};

// "CPUOperator" and "IdleTimeOperator"; both comparisons are strict.
enum ThresholdOperator : int {
    ThresholdMoreThan = 0,
    ThresholdLessThan = 1,
};

// "AndOr"; a record without it is read as Or.
enum PowerConditionJoin : int {
    PowerConditionOr = 0,
    PowerConditionAnd = 1,
};

// "Enabled", "IgnoreBuiltIn", "AllowSysSleepOnClsdDisp": by their truth value.
bool flag(const platform::Value& record, std::string_view key, bool whenAbsent = false);
// A number written as text or stored as a number; "" and other text read as 0.
int64_t integerValue(const platform::Value& value);
// The array a value holds; an empty one for any other kind (a damaged store).
const platform::Value::Array& arrayOf(const platform::Value& value);
// The "TypeIDs" of the record from the marker keys present (any value).
platform::Value typeIDsOf(const platform::Value& record);
// The trigger's own "Screen Saver Delay" or "Screen Saver Exceptions", else
// the global setting: the launch gives every trigger a copy of the global
// ones, unless the copy would make the preferences file too large to read.
platform::Value screenSaverSettingOf(const platform::Value& record, std::string_view key, platform::Value global);

// The keys a trigger's evaluation reads.
enum class Key : uint8_t {
    ActivateOnAC, ActivateOnNoAC, AllowDisplaySleep, AllowScreenSaver, AllowSysSleepOnClsdDisp, AndOr, App,
    AudioOutput, BatteryThreshold, BluetoothDevice, CPU, CPUOperator, DNS, Days, DisplayCount, DisplaysOperator,
    Enabled, IPAddress, IPAddressEndRange, IdleTime, IdleTimeOperator, IgnoreBuiltIn, Name, RequireAC,
    RequireAppFrontmost, RequireNoAC, SSID, ScreenSaverDelay, StartTime, StopTime, USBDevice, VPN, Volume,
    Count
};
std::string_view keyText(Key key);

// A record's values found in one walk over its keys, for the evaluation pass
// that reads most of them every second. The record must outlive the view.
class RecordView {
public:
    // Implicit, so a record can be handed where a view is read.
    RecordView(const platform::Value& record);  // NOLINT(google-explicit-constructor)

    bool has(Key key) const { return values_[index(key)] != nullptr; }
    // The null value when the key is absent.
    const platform::Value& operator[](Key key) const;
    // App, Wi-Fi, IP address and VPN count only with a value other than "";
    // every other criterion key counts by presence, whatever its value.
    bool hasCriterion(Key key) const;
    // As flag() of a record.
    bool flag(Key key, bool whenAbsent = false) const;
    std::string text(Key key) const { return (*this)[key].stringOr(""); }
    // The text without a copy; "" for an absent key or one that is no text.
    std::string_view textView(Key key) const;
    int64_t integer(Key key) const { return integerValue((*this)[key]); }

private:
    static size_t index(Key key) { return static_cast<size_t>(key); }
    std::array<const platform::Value*, static_cast<size_t>(Key::Count)> values_{};
};

}  // namespace trigger
