#pragma once

#include <array>
#include <string_view>

// Per criterion type number 1 to 14: the fixed English name the criteria
// rows carry and the key of the name the user sees.
struct CriterionNames {
    std::string_view criterion;
    std::string_view displayKey;
};

inline constexpr std::array<CriterionNames, 14> kCriterionNames = {{
    {"App", "trig_crit_name_app"},
    {"Wi-Fi", "trig_crit_name_wifi"},
    {"IP address", "trig_crit_name_ip"},
    {"VPN service", "trig_crit_name_vpn"},
    {"DNS server(s)", "trig_crit_name_dns"},
    {"Displays", "trig_crit_name_disp"},
    {"Schedule", "trig_crit_name_sched"},
    {"Power", "trig_crit_name_power"},
    {"Volume/Drive", "trig_crit_name_vols"},
    {"USB device", "trig_crit_name_usb"},
    {"Bluetooth device", "trig_crit_name_bluetooth"},
    {"Audio output", "trig_crit_name_audio"},
    {"CPU utilization", "trig_crit_name_cpu"},
    {"Idle time", "trig_crit_name_idle"},
}};
