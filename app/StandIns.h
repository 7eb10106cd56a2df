#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"

// Stand-ins for the operations and helper objects of areas that are built
// later: the status menu and windows, the session features and the trigger
// engine. Each stand-in does the least the core relies on and records that it
// was called, so the core can be built and tested before its neighbours. The
// issue that builds an area replaces its stand-ins here with the real thing
// in the area's own files, and removes them from this list.
//
// The stand-in operations of the controller are declared in AppDelegate.h
// under "app/StandIns.cpp" and defined in app/StandIns.cpp:
//
//   status item and windows:   beginCustomImageSheet, imageFromStoredData,
//                              updateWelcomeViewImages
//
// Stand-ins of launch steps, in interface/LaunchStandIns.cpp:
//
//   status item and windows:   localizeSegmentedControls,
//                              localizeTableColumnHeaders,
//                              localizePlaceholderText

// What the stand-ins were asked: how often each was called, and the latest
// calls in order with a short detail (the arguments that matter).
class StandInCalls {
public:
    struct Call {
        std::string name;
        std::string detail;
    };

    // The history keeps the latest calls only, so a long run stays small.
    static constexpr std::size_t kHistoryLimit = 512;

    void record(std::string_view name, std::string detail = {});
    std::size_t count(std::string_view name) const;
    const std::deque<Call>& history() const { return history_; }
    // The latest call of that name; nullptr when there was none in the history.
    const Call* last(std::string_view name) const;
    void clear();

private:
    std::map<std::string, std::size_t, std::less<>> counts_;
    std::deque<Call> history_;
};

<<<<<<< HEAD
// The registration of the login helper that starts the application at login.
// The stand-in remembers the helper's bundle and the wanted state; nothing is
// registered with the system.
class LoginItemController {
public:
    explicit LoginItemController(std::string helperBundlePath) : helperBundlePath_(std::move(helperBundlePath)) {}

    const std::string& helperBundlePath() const { return helperBundlePath_; }
    bool startsAtLogin() const { return startsAtLogin_; }
    void setStartsAtLogin(bool starts) { startsAtLogin_ = starts; }

private:
    std::string helperBundlePath_;
    bool startsAtLogin_ = false;
};
=======
// The audio-output monitor, held by the controller for the whole run. The
// stand-in installs no listener; it keeps the run-once rule of its start and
// the two values the trigger engine reads, which tests set directly.
class KorvAudio {
public:
    // Runs once per object; a second call does nothing.
    void startMonitoringOutputs();
    bool isMonitoring() const { return monitoring_; }
    std::size_t startCount() const { return starts_; }

    // The name of the default output device; "" when it cannot be read.
    const std::string& currentOutputDevice() const { return currentOutputDevice_; }
    void setCurrentOutputDevice(std::string name) { currentOutputDevice_ = std::move(name); }
    // Headphones are plugged into the built-in output (written off the main thread).
    std::atomic<bool> headphonesConnected{false};

private:
    bool monitoring_ = false;
    std::size_t starts_ = 0;
    std::string currentOutputDevice_;
};

>>>>>>> i19
