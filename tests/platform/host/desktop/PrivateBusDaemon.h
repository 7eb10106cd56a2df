#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/host/SpawnProcess.h"

// A message bus of its own (a dbus-daemon, without the mocks' Python), whose
// services folder may hold activatable services: the bus starts a service's
// program when a call names it, as it does for a desktop that is installed but
// not running. Each program is a shell script's body; its start leaves a mark
// (started()). Ended with the object.
class PrivateBusDaemon {
public:
    struct Service {
        std::string name;
        std::string script;  // run by /bin/sh after the start is marked
    };

    explicit PrivateBusDaemon(const std::vector<Service>& services) {
        char pattern[] = "/tmp/korvane-private-bus-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        folder_ = pattern;
        std::filesystem::create_directory(folder_ / "services");
        for (const Service& service : services) {
            const auto program = folder_ / (service.name + ".sh");
            std::ofstream(program) << "#!/bin/sh\ntouch \"$0.started\"\n" << service.script << "\n";
            chmod(program.c_str(), 0755);
            std::ofstream(folder_ / "services" / (service.name + ".service"))
                << "[D-BUS Service]\nName=" << service.name << "\nExec=" << program.string() << "\n";
        }
        const auto config = folder_ / "session.conf";
        std::ofstream(config) << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)" << (folder_ / "bus").string()
                              << R"(</listen>
  <servicedir>)" << (folder_ / "services").string()
                              << R"(</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
        daemon_ = spawnProcess({"/usr/bin/dbus-daemon", "--nofork", "--config-file=" + config.string()},
                               {.dropOutput = true, .dropErrors = true});
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (daemon_ > 0 && !std::filesystem::exists(folder_ / "bus") && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~PrivateBusDaemon() {
        if (daemon_ > 0) {
            kill(daemon_, SIGTERM);
            waitpid(daemon_, nullptr, 0);
        }
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    PrivateBusDaemon(const PrivateBusDaemon&) = delete;
    PrivateBusDaemon& operator=(const PrivateBusDaemon&) = delete;

    bool ready() const { return daemon_ > 0 && std::filesystem::exists(folder_ / "bus"); }
    std::string address() const { return "unix:path=" + (folder_ / "bus").string(); }
    // Whether the bus started the service's program.
    bool started(const std::string& name) const { return std::filesystem::exists(folder_ / (name + ".sh.started")); }

private:
    std::filesystem::path folder_;
    pid_t daemon_ = -1;
};
