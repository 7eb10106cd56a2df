#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

// How a test's child process starts: its environment (the test's own unless
// given), descriptors of the test handed to it under the child's numbers,
// output dropped, a working folder, a process group of its own.
struct SpawnOptions {
    std::optional<std::vector<std::string>> environment = std::nullopt;
    std::vector<std::pair<int, int>> descriptors = {};  // {the test's descriptor, its number in the child}
    bool dropOutput = false;
    bool dropErrors = false;
    std::filesystem::path folder = {};
    bool ownProcessGroup = false;
};

// The child's process id, or -1 when it could not be started.
inline pid_t spawnProcess(std::vector<std::string> args, const SpawnOptions& options = {}) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = options.environment.value_or(std::vector<std::string>{});
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const auto& [from, to] : options.descriptors) posix_spawn_file_actions_adddup2(&actions, from, to);
    if (options.dropOutput) posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (options.dropErrors) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (!options.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (options.ownProcessGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), options.environment ? envp.data() : environ) !=
        0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}
