#pragma once

// A home folder of korvane's own for a benchmark, with the stored preferences
// of the session it measures.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// The stored preferences beside the session at launch: none (an indefinite
// session, the panel item showing only its icon), or a one-hour countdown
// (the seventh default duration) that only the menu shows, or whose time the
// title shows in minutes, or in seconds; or no session, with triggers on whose criteria wait for events
// (the Wi-Fi network, the power source, the displays, a USB and a Bluetooth
// device, a mounted volume, the audio output) and none of which holds.
// Or an indefinite session counted by the statistics.
enum class Session { Indefinite, Timed, TimedTimeShown, TimedSecondsShown, TriggersWaiting, Counted };

// The stored preferences of the session.
inline std::string storedPreferences(Session session) {
    std::string stored = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                         "<key>Show Welcome Window</key><integer>0</integer>";
    if (session == Session::TriggersWaiting) {
        stored += "<key>Enable Triggers</key><integer>1</integer><key>Trigger Data</key><array>";
        for (const char* criteria :
             {"<key>SSID</key><string>Office</string>",
              "<key>BatteryThreshold</key><string>0</string><key>RequireNoAC</key><string>1</string>",
              "<key>DisplayCount</key><string>5</string><key>DisplaysOperator</key><string>0</string>",
              "<key>USBDevice</key><string>Dock (D1)</string>", "<key>BluetoothDevice</key><string>Headset</string>",
              "<key>Volume</key><string>Backup</string>", "<key>AudioOutput</key><string>Studio Monitors</string>"}) {
            stored += std::string("<dict><key>Name</key><string>Waiting</string><key>Enabled</key><true/>") + criteria +
                      "</dict>";
        }
        return stored + "</array></dict></plist>\n";
    }
    stored += "<key>Start Session At Launch</key><integer>1</integer>";
    if (session != Session::Indefinite) stored += "<key>Default Duration</key><integer>7</integer>";
    if (session != Session::Indefinite && session != Session::Timed) {
        stored += "<key>Show Session Time In Status Bar</key><integer>1</integer>";
    }
    if (session == Session::TimedSecondsShown) {
        stored += "<key>Show Seconds In Bar Time Remaining</key><integer>1</integer>";
    }
    if (session == Session::Counted) {
        stored += "<key>Enable Statistics</key><integer>1</integer>";
    }
    return stored + "</dict></plist>\n";
}

// A home folder of korvane's own with the session's stored preferences.
inline std::filesystem::path preparedHome(Session session) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("korvane-cost-home-" + std::to_string(getpid()));
    std::filesystem::create_directories(home / ".config/Korvane");
    // A runtime folder of its own, so its one-Korvane lock is not the user's.
    std::filesystem::create_directory(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    std::ofstream(home / ".config/Korvane/com.qz.Korvane.plist") << storedPreferences(session);
    return home;
}
