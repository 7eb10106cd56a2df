// korvane-login-helper: the desktop runs it at login; it starts Korvane and
// ends. It lives at <Korvane's folder>/libexec/korvane-login-helper and finds
// the program by that layout alone: its own folder's parent holds "korvane".
// It says the start is the login's (--at-login), so a Korvane that runs
// already opens no window for it.
// Whether the start succeeds, it ends with status 0 and says nothing; it
// shares no code with the application.

#include <spawn.h>
#include <unistd.h>

#include <climits>
#include <string>

extern char** environ;

namespace {

std::string ownExecutable() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string{};
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int main() {
    const std::string helper = ownExecutable();
    const std::string folder = parentOf(parentOf(helper));
    if (folder.empty()) return 0;
    std::string program = folder == "/" ? "/korvane" : folder + "/korvane";

    // A session of its own, so the program outlives this helper and whatever
    // started it; nobody waits for it.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return 0;
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string atLogin = "--at-login";
    char* arguments[] = {program.data(), atLogin.data(), nullptr};
    pid_t child = 0;
    posix_spawn(&child, program.c_str(), nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    return 0;
}
