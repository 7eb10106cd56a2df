/*
 * Decides from the arguments alone whether korvane prints help, its version or a usage error and
 * exits, or starts normally. answerCommandLine first checks every argument, then acts on the first
 * one that is neither start flag. The two start predicates only look for their own flag anywhere
 * in the list.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <string_view>

#include "core/AppVersion.h"

namespace {

constexpr const char* kUsage = "usage: korvane [--help | --version | --at-login | --restart]\n";
constexpr std::string_view kAtLogin = "--at-login";
constexpr std::string_view kRestart = "--restart";

constexpr const char* kHelp =
    "Keeps this computer awake while a session runs; its icon and menu are in the panel,\n"
    "without a display it runs headless. One Korvane runs per user: a second start shows the\n"
    "running one's Preferences window (the way in where no panel shows the icon) and ends.\n"
    "Script it with korvane-ctl.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n"
    "  --at-login     the login helper's start: when Korvane runs already, open nothing\n"
    "  --restart      Korvane starting itself again: wait for the running one to end\n"
    "\n"
    "Files:\n"
    "  ${XDG_CONFIG_HOME:-~/.config}/Korvane/com.qz.Korvane.plist   the preferences\n"
    "  ${XDG_DATA_HOME:-~/.local/share}/Korvane                    the application-support folder\n";

}  // namespace

std::optional<int> answerCommandLine(std::span<char* const> arguments, std::FILE* out, std::FILE* errors) {
    const auto isHelp = [](std::string_view word) { return word == "-h" || word == "--help"; };
    const auto isVersion = [](std::string_view word) { return word == "-V" || word == "--version"; };
    // Every argument is checked before anything is printed. For example, "--version --bogus"
    // prints the usage on errors and returns 2, and no version line appears.
    for (const char* argument : arguments) {
        const std::string_view word(argument);
        if (isHelp(word) || isVersion(word) || word == kAtLogin || word == kRestart) continue;
        // A word starting with '-' is reported as an unknown option, any other as an unexpected
        // argument. For example, "foo" gives "korvane: unexpected argument foo".
        std::fprintf(errors, "korvane: %s %s\n", word.starts_with('-') ? "unknown option" : "unexpected argument",
                     argument);
        std::fputs(kUsage, errors);
        return 2;
    }
    // Every remaining word is by now help, version or a start flag, so the first non-flag word is
    // help or version. For example, "--at-login -V --help" prints only the version. With only
    // start flags, or no arguments, the result is nullopt and startup continues.
    const auto asked = std::find_if(arguments.begin(), arguments.end(),
                                    [](const char* word) { return word != kAtLogin && word != kRestart; });
    if (asked == arguments.end()) return std::nullopt;
    if (isHelp(*asked)) {
        std::fputs(kUsage, out);
        std::fputs(kHelp, out);
    } else {
        // %.*s with an explicit length prints the string_view constants, which need not end in a
        // null character.
        std::fprintf(out, "korvane %.*s (build %.*s)\n", static_cast<int>(kAppShortVersion.size()),
                     kAppShortVersion.data(), static_cast<int>(kAppBuildVersion.size()), kAppBuildVersion.data());
    }
    return 0;
}

// Comparing a const char* with the string_view compares the characters, not the pointers.
bool startedAtLogin(std::span<char* const> arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const char* word) { return word == kAtLogin; });
}

bool startedAsRestart(std::span<char* const> arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const char* word) { return word == kRestart; });
}
