#pragma once

// A runner that starts the program in a mount namespace of its own (mapped to
// root when the test does not run as root), after a shell script has set up
// its mounts; the script ends with `exec "$@"`.

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/platform/host/SpawnProcess.h"

inline std::vector<std::string> inPrivateMounts(const char* script) {
    std::vector<std::string> runner{"/usr/bin/unshare"};
    if (geteuid() != 0) runner.push_back("--map-root-user");
    for (const char* arg : {"--mount", "--propagation", "private", "/bin/sh", "-c", script, "sh"}) {
        runner.emplace_back(arg);
    }
    return runner;
}

// A runner that joins the mount namespace (and user namespace) of a process
// started by inPrivateMounts.
inline std::vector<std::string> inMountsOf(pid_t pid) {
    std::vector<std::string> runner{"/usr/bin/nsenter", "--target", std::to_string(pid), "--mount"};
    if (geteuid() != 0) runner.emplace_back("--user");
    runner.emplace_back("--");
    return runner;
}

inline bool privateMountsWork(const char* script) {
    std::vector<std::string> probe = inPrivateMounts(script);
    probe.emplace_back("/bin/true");
    const pid_t pid = spawnProcess(probe, {.dropOutput = true, .dropErrors = true});
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
