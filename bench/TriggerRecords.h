/*
 * Builds one stored trigger as a dictionary value with every kind of criterion filled in.
 * Benchmarks can then load many such triggers that differ only in their name and VPN.
 */
#pragma once

// A stored trigger holding every kind of criterion, shared by the trigger
// benchmarks.

#include <string>

#include "platform/foundation/Value.h"

// The name is "Trigger " followed by number, so 3 gives "Trigger 3"; vpn is stored exactly as
// given.
inline platform::Value triggerWithEveryCriterion(int number, const std::string& vpn) {
    using platform::Value;
    // Each value keeps the type it is stored with: most counts, thresholds and operators are
    // strings, while CPUOperator and IdleTimeOperator are integers and Days is an array.
    return Value::dictionary({
        {"Name", "Trigger " + std::to_string(number)},
        {"Enabled", true},
        {"App", "Editor"},
        {"SSID", "Home"},  // the simulated machine is on "Office": no trigger wins
        {"IPAddress", "10.0.0.1"},
        {"IPAddressEndRange", "10.0.0.254"},
        {"VPN", vpn},
        {"DNS", Value::array({Value::dictionary({{"Address", "1.1.1.1"}})})},
        {"DisplayCount", "1"},
        {"DisplaysOperator", "0"},
        {"IgnoreBuiltIn", true},
        {"Days", Value::array({2, 3, 4, 5, 6})},
        {"StartTime", "09:00"},
        {"StopTime", "17:00"},
        {"BatteryThreshold", "50.000000"},
        {"ActivateOnAC", "1"},
        {"AndOr", "1"},
        {"Volume", "Backup"},
        {"USBDevice", "Key Drive (AB12)"},
        {"BluetoothDevice", "Headset"},
        {"AudioOutput", "USB DAC"},
        {"CPU", "90"},
        {"CPUOperator", 0},
        {"IdleTime", "5"},
        {"IdleTimeOperator", 0},
    });
}
