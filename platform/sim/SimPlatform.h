#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Files.h"
#include "platform/sim/SimSystemServices.h"

namespace platform {
class VirtualClock;
}

namespace platform::sim {

class ScriptedProcessRunner;
class SimBackgroundWork;

struct SimOptions {
    // Where virtual time starts (2024-01-01 00:00:00 UTC by default).
    Date start{1704067200.0};
    std::string timeZone = "UTC";
    // Holds the preferences and application-support folders; a fresh
    // temporary folder, removed with the platform, when empty.
    std::filesystem::path home;
    // Folder with Localizable.strings; none loaded when empty.
    std::filesystem::path resourcesFolder;
    // Where the simulated program lives (what a relaunch starts).
    std::string bundlePath = "/opt/korvane/bin/korvane";
    // The program's process number in the workspace: a test that reads real
    // windows, which carry the test program's, gives that.
    int processIdentifier = 0;
    // How the user defaults open their file; the system's open() when empty.
    // A test makes it fail to play a file the system refuses to read.
    files::FileOpener openPreferencesFile;
};

// The simulated host: virtual time, a captured log, scripted processes and
// simulated system and interface services, all reachable typed for tests.
class SimPlatform : public Platform {
public:
    explicit SimPlatform(SimOptions options = {});
    ~SimPlatform() override;

    VirtualClock& virtualClock() const;
    ScriptedProcessRunner& scriptedProcesses() const;
    // Queued background tasks run only when a test calls its runPending().
    SimBackgroundWork& simulatedBackgroundWork() const;
    const SimSystemServices& system() const { return system_; }
    const std::filesystem::path& home() const { return home_; }

private:
    std::filesystem::path home_;
    bool ownsHome_ = false;
    SimSystemServices system_;
};

std::unique_ptr<SimPlatform> makeSimulatedPlatform(SimOptions options = {});

}  // namespace platform::sim
