#include "platform/foundation/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

extern char** environ;

namespace platform {

namespace {

// The argument vector as the C array exec wants; strings stay owned by the caller's vector.
std::vector<char*> cArguments(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const auto& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

bool hasNul(const std::vector<std::string>& argv) {
    for (const auto& argument : argv) {
        if (argument.find('\0') != std::string::npos) return true;
    }
    return false;
}

int statusCode(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return -1;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

// The path exec will run: argv[0] itself when it has a slash, else the first
// executable file of that name in $PATH (resolved before forking, where
// allocating is still allowed).
std::optional<std::string> resolveProgram(const std::string& program) {
    if (program.empty()) return std::nullopt;
    if (program.find('/') != std::string::npos) return program;
    const char* pathVariable = std::getenv("PATH");
    std::string_view path = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        std::size_t colon = path.find(':');
        std::string_view folder = path.substr(0, colon);
        std::string candidate = folder.empty() ? program : std::string(folder) + "/" + program;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (colon == std::string_view::npos) return std::nullopt;
        path.remove_prefix(colon + 1);
    }
}

// Children start with default signal handling and nothing blocked, whatever this process set up.
void resetSignalsInChild() {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGCHLD, SIG_DFL);
}

}  // namespace

HostProcessRunner::HostProcessRunner(std::size_t maxOutputBytes) : maxOutputBytes_(maxOutputBytes) {}

ProcessResult HostProcessRunner::run(const std::vector<std::string>& argv) {
    ProcessResult result;
    if (argv.empty() || argv.front().empty() || hasNul(argv)) return result;

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
    int readEnd = pipeEnds[0];
    int writeEnd = pipeEnds[1];

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, STDERR_FILENO);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    auto arguments = cArguments(argv);
    pid_t pid = 0;
    int spawnError = ::posix_spawnp(&pid, arguments[0], &actions, &attributes, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(writeEnd);
    if (spawnError != 0) {
        ::close(readEnd);
        return result;
    }
    result.started = true;

    // Read to the end before waiting, so a child with much to say never blocks on a full pipe.
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(readEnd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (got == 0) break;
        std::size_t room = maxOutputBytes_ - std::min(maxOutputBytes_, result.output.size());
        result.output.append(buffer, std::min(room, static_cast<std::size_t>(got)));
    }
    ::close(readEnd);
    int status = waitFor(pid);
    result.exitStatus = status < 0 ? -1 : statusCode(status);
    return result;
}

bool HostProcessRunner::launchDetached(const std::vector<std::string>& argv, DetachedOutput output) {
    if (argv.empty() || hasNul(argv)) return false;
    auto program = resolveProgram(argv.front());
    if (!program) return false;
    auto arguments = cArguments(argv);

    // The grandchild reports a failed exec through this pipe; a successful exec
    // closes it (close-on-exec), so end-of-file means "started".
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;

    // Fork twice so the program is adopted by init and never becomes our
    // zombie. Between fork and exec only async-signal-safe calls are made.
    pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        pid_t grandchild = ::fork();
        if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
        ::setsid();
        resetSignalsInChild();
        int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            if (output == DetachedOutput::Discarded) {
                ::dup2(devNull, STDOUT_FILENO);
                ::dup2(devNull, STDERR_FILENO);
            }
            if (devNull > STDERR_FILENO) ::close(devNull);
        }
        ::execve(program->c_str(), arguments.data(), environ);
        int code = errno;
        ssize_t ignored = ::write(pipeEnds[1], &code, sizeof code);
        (void)ignored;
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    bool forked = statusCode(waitFor(child)) == 0;
    int execError = 0;
    ssize_t got = 0;
    do {
        got = ::read(pipeEnds[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    ::close(pipeEnds[0]);
    return forked && got == 0;
}

}  // namespace platform
