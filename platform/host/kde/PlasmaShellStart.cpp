/*
 * Estimates when this user's plasmashell started, and uses that time to decide which configuration
 * layers it has actually read. The start is the kernel boot time from /proc/stat plus the
 * process's start ticks divided by the clock tick rate. foldersPlasmaShellRead takes that result
 * and drops any non-user folder whose plasmarc changed after that moment. The result can then go
 * to configValue, so the style is read from the same layers the shell loaded.
 */
#include "platform/host/kde/PlasmaShellStart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace platform::host::kde {

namespace {

// The moment the machine booted, from the kernel's "btime" line.
std::optional<long long> bootSeconds(const std::filesystem::path& proc) {
    std::ifstream stat(proc / "stat");
    std::string line;
    while (std::getline(stat, line)) {
        // rfind with position 0 only matches at the start, so this is a prefix test for "btime ".
        if (line.rfind("btime ", 0) == 0) return std::stoll(line.substr(6));
    }
    return std::nullopt;
}

// The process's start in clock ticks after boot: the 22nd field of its stat,
// counted after the program name's closing parenthesis (the name may hold spaces).
std::optional<long long> startTicks(const std::filesystem::path& process) {
    std::ifstream file(process / "stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The last ')' is used because the name in parentheses can itself contain ')' or spaces.
    const auto nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string field;
    // The text after ')' begins at field 3 (the state), so twenty reads leave field holding field
    // 22, the start time in ticks.
    for (int at = 3; at <= 22; ++at) {
        if (!(fields >> field)) return std::nullopt;
    }
    try {
        return std::stoll(field);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Whether the process's environment names that display.
bool showsOn(const std::filesystem::path& process, const std::string& display) {
    std::ifstream file(process / "environ");
    std::string entry;
    // The environment file separates its entries with NUL bytes, not newlines.
    while (std::getline(file, entry, '\0')) {
        // Matching needs the whole entry, so display ":1" does not match "DISPLAY=:10".
        if (entry == "DISPLAY=" + display || entry == "WAYLAND_DISPLAY=" + display) return true;
    }
    return false;
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> plasmaShellStarted(const std::filesystem::path& proc,
                                                                        const std::string& display) {
    std::error_code error;
    const auto boot = bootSeconds(proc);
    // The tick rate converts start ticks to seconds; a failed or non-positive value would make the
    // division meaningless.
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!boot || ticksPerSecond <= 0) return std::nullopt;
    std::optional<long long> latest;
    std::optional<long long> latestHere;
    for (const auto& entry : std::filesystem::directory_iterator(proc, error)) {
        const std::string pid = entry.path().filename().string();
        // Only directories with all-digit names are processes.
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        struct stat owner {};
        // The owner of /proc/<pid> is the process's user, so other users' shells are skipped.
        if (::stat(entry.path().c_str(), &owner) != 0 || owner.st_uid != ::getuid()) continue;
        std::string name;
        std::getline(std::ifstream(entry.path() / "comm"), name);
        if (name != "plasmashell") continue;
        const auto ticks = startTicks(entry.path());
        if (!ticks) continue;
        // Among several shells, the one started last counts.
        if (!latest || *ticks > *latest) latest = ticks;
        // Tracked only when a display was given, so a shell on another session does not win when
        // this one's is known.
        if (!display.empty() && showsOn(entry.path(), display) && (!latestHere || *ticks > *latestHere)) latestHere = ticks;
    }
    if (latestHere) latest = latestHere;
    if (!latest) return std::nullopt;
    // Worked example: 12345 ticks at 100 ticks per second is 123.45 seconds after boot.
    const auto afterBoot = std::chrono::duration<double>(static_cast<double>(*latest) / static_cast<double>(ticksPerSecond));
    return std::chrono::system_clock::time_point(std::chrono::seconds(*boot)) +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(afterBoot);
}

std::vector<std::filesystem::path> foldersPlasmaShellRead(const std::vector<std::filesystem::path>& configFolders,
                                                          std::optional<std::chrono::system_clock::time_point> started) {
    // With no known start, or no folders at all, every folder is kept.
    if (!started || configFolders.empty()) return configFolders;
    // The user's own folder is always kept, since the shell follows its plasmarc as it changes.
    std::vector<std::filesystem::path> read{configFolders.front()};
    for (size_t i = 1; i < configFolders.size(); ++i) {
        struct stat file {};
        const auto plasmarc = configFolders[i] / "plasmarc";
        // A folder without a plasmarc cannot have changed after the start, so it is kept.
        if (::stat(plasmarc.c_str(), &file) == 0) {
            const auto changed = std::chrono::system_clock::time_point(
                std::chrono::duration_cast<std::chrono::system_clock::duration>(
                    std::chrono::seconds(file.st_mtim.tv_sec) + std::chrono::nanoseconds(file.st_mtim.tv_nsec)));
            // Worked example: shell started at 10:00, defaults plasmarc written at 10:05, so that
            // folder is left out and its older layer stays unread.
            if (changed > *started) continue;
        }
        read.push_back(configFolders[i]);
    }
    return read;
}

}  // namespace platform::host::kde
