// korvane-ctl: the shell's way to script Korvane.
//
//     korvane-ctl "start new session" duration=30 interval=60 displaySleepAllowed=false
//
// Prints the answer (true, false or a number) and exits 0; a command Korvane
// refuses prints its message on standard error (for refused session options,
// which one it was too) and exits 1; a malformed
// command line, an unknown option or a name that is no command prints the
// usage and exits 2; without a
// running Korvane it says so and exits 3; when Korvane does not answer in time
// it says so and exits 4; when it is busy (too many calls waiting, or the bus
// has not yet said who calls) it says so and exits 5, so that a script can try
// again; when the name Korvane answers under belongs to a program of another
// user, it trusts nothing from it and exits 6.
// --help and --version answer without calling Korvane.

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "core/AppVersion.h"
#include "features/scripting/ScriptCommandNames.h"
#include "features/scripting/ScriptOptions.h"
#include "platform/host/dbus/NameOwner.h"
#include "platform/host/scripting/ScriptingBusService.h"

namespace {

using Service = platform::host::ScriptingBusService;
constexpr const char* kBusName = Service::kBusName;
constexpr const char* kObjectPath = Service::kObjectPath;
constexpr const char* kInterface = Service::kInterface;
constexpr const char* kBusyError = Service::kBusyError;
constexpr const char* kCommandError = Service::kCommandError;

constexpr int kAnswered = 0;
constexpr int kRefused = 1;
constexpr int kBadUsage = 2;
constexpr int kNotRunning = 3;
constexpr int kTimedOut = 4;
constexpr int kBusy = 5;
constexpr int kOtherUser = 6;

constexpr const char* kUsage = "usage: korvane-ctl COMMAND [KEY=VALUE ...]\n"
                               "       korvane-ctl --help | --version\n";

constexpr const char* kHelp =
    "Sends a command to the Korvane running for this user and prints its answer.\n"
    "\n"
    "Commands that answer true or false:\n"
    "  \"session is active\"  \"session is Trigger\"  \"display sleep allowed\"  \"screen saver allowed\"\n"
    "  \"closed display mode enabled\"  \"Triggers are enabled\"  \"Rizor Avude is enabled\"\n"
    "Command that answers a number:\n"
    "  \"session time remaining\"  seconds left; -1 a Trigger session, -2 a session without a\n"
    "                           countdown, -3 no session\n"
    "Commands that act (they answer true):\n"
    "  \"start new session\"  \"end session\"  \"give molecule\"\n"
    "  \"enable Triggers\"  \"disable Triggers\"  \"enable Rizor Avude\"  \"disable Rizor Avude\"\n"
    "  \"prevent display sleep\"  \"allow display sleep\"  \"prevent screen saver\"  \"allow screen saver\"\n"
    "  \"enable closed display mode\"  \"disable closed display mode\"\n"
    "\n"
    "Options of \"start new session\" (KEY=VALUE; leave them all out for the default session):\n"
    "  duration=N               the session's length in units of interval; 0 with interval=0 runs\n"
    "                           without end\n"
    "  interval=SECONDS         60 (minutes, the default), 3600 (hours) or any other value for seconds\n"
    "  displaySleepAllowed=yes|no|true|false   whether the display may sleep (needed with options)\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n"
    "  --             end of options (a command may then begin with -)\n"
    "\n"
    "Exit status: 0 answered, 1 refused by Korvane, 2 bad usage, 3 Korvane not running,\n"
    "4 no answer in time, 5 Korvane busy (try again), 6 the name Korvane answers under belongs to\n"
    "another user's program (its answer is not trusted).\n";

int usage(const char* problem = nullptr) {
    if (problem != nullptr) std::fprintf(stderr, "korvane-ctl: %s\n", problem);
    std::fputs(kUsage, stderr);
    return kBadUsage;
}

// Korvane answers true to any name, so a misspelt one would seem to work:
// it is refused here, with the names there are.
int unknownCommand(std::string_view name) {
    std::string problem = "\"" + std::string(name) + "\" is not a command; the commands are:";
    std::string line;
    for (const ScriptCommandName& command : kScriptCommandNames) {
        const std::string quoted = "\"" + std::string(command.name) + "\"";
        if (!line.empty() && line.size() + quoted.size() > 72) {
            problem += "\n  " + line;
            line.clear();
        }
        line += line.empty() ? quoted : "  " + quoted;
    }
    problem += "\n  " + line;
    return usage(problem.c_str());
}

bool isTimeOut(int called, const sd_bus_error& error) {
    return called == -ETIMEDOUT || sd_bus_error_has_name(&error, SD_BUS_ERROR_TIMEOUT) ||
           sd_bus_error_has_name(&error, SD_BUS_ERROR_NO_REPLY);
}

bool isNotRunning(const sd_bus_error& error) {
    return sd_bus_error_has_name(&error, SD_BUS_ERROR_SERVICE_UNKNOWN) ||
           sd_bus_error_has_name(&error, SD_BUS_ERROR_NAME_HAS_NO_OWNER) ||
           sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_OBJECT);
}

// Whether the connection that was called is gone from the bus (its unique
// name is never used again).
bool leftTheBus(sd_bus* bus, const std::string& connection) {
    using platform::host::dbus::NameOwner;
    return platform::host::dbus::ownerOf(bus, connection.c_str(), 0).kind == NameOwner::Kind::Nobody;
}

// Prints the variant answer; false when it is of neither kind.
bool printAnswer(sd_bus_message* reply) {
    const char* contents = nullptr;
    if (sd_bus_message_peek_type(reply, nullptr, &contents) < 0 || contents == nullptr) return false;
    if (std::strcmp(contents, "b") == 0) {
        int flag = 0;
        if (sd_bus_message_read(reply, "v", "b", &flag) < 0) return false;
        std::puts(flag ? "true" : "false");
        return true;
    }
    if (std::strcmp(contents, "i") == 0) {
        int32_t number = 0;
        if (sd_bus_message_read(reply, "v", "i", &number) < 0) return false;
        std::printf("%d\n", number);
        return true;
    }
    return false;
}

// Korvane's refusal of a session's options names no option (its words are
// the scripting interface's own); which one it was, and what each takes, is
// said here, from the same check Korvane makes.
void explainRefusedOptions(std::span<char* const> words) {
    if (std::string_view(words[0]) != "start new session") return;
    std::map<std::string, std::string> options;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view option(words[i]);
        const auto equals = option.find('=');
        options.insert_or_assign(std::string(option.substr(0, equals)), std::string(option.substr(equals + 1)));
    }
    const CheckedScriptOptions checked = checkScriptOptions(options);
    if (checked.refusal.empty()) return;
    std::fprintf(stderr,
                 "korvane-ctl: %s; \"start new session\" with options takes all three: duration=N and "
                 "interval=SECONDS in digits, displaySleepAllowed=yes|no|true|false\n",
                 checked.refusal.c_str());
}

// The connection that holds Korvane's name, when it runs as this user: the
// call goes there, so no other program can answer in Korvane's place. Else
// says why not and sets the exit status.
std::string korvaneConnection(sd_bus* bus, int& status) {
    using platform::host::dbus::NameOwner;
    const NameOwner owner = platform::host::dbus::ownerOf(bus, kBusName, 0);
    switch (owner.kind) {
    case NameOwner::Kind::ThisUser:
        return owner.connection;
    case NameOwner::Kind::Nobody:
        std::fputs("korvane-ctl: Korvane is not running\n", stderr);
        status = kNotRunning;
        break;
    case NameOwner::Kind::OtherUser:
        std::fprintf(stderr,
                     "korvane-ctl: the bus name %s belongs to a program of another user (user id %u), not to "
                     "your Korvane; nothing was sent to it\n",
                     kBusName, static_cast<unsigned>(owner.user));
        status = kOtherUser;
        break;
    case NameOwner::Kind::Unknown:
        std::fprintf(stderr, "korvane-ctl: the session bus could not say who runs Korvane: %s\n", owner.problem.c_str());
        status = owner.timedOut ? kTimedOut : kRefused;
        break;
    }
    return {};
}

// words: the command, then its KEY=VALUE options.
int perform(sd_bus* bus, std::span<char* const> words) {
    int status = kAnswered;
    const std::string korvane = korvaneConnection(bus, status);
    if (korvane.empty()) return status;
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, korvane.c_str(), kObjectPath, kInterface, "Perform") < 0) {
        std::fputs("korvane-ctl: cannot make the call\n", stderr);
        return kBadUsage;
    }
    bool built = sd_bus_message_append(call, "s", words[0]) >= 0 && sd_bus_message_open_container(call, 'a', "{ss}") >= 0;
    for (std::size_t i = 1; built && i < words.size(); ++i) {
        const std::string_view option(words[i]);
        const auto equals = option.find('=');
        const std::string key(option.substr(0, equals));
        const std::string value(option.substr(equals + 1));
        built = sd_bus_message_append(call, "{ss}", key.c_str(), value.c_str()) >= 0;
    }
    built = built && sd_bus_message_close_container(call) >= 0;
    if (!built) {
        sd_bus_message_unref(call);
        std::fputs("korvane-ctl: the command or an option is not valid text\n", stderr);
        return kBadUsage;
    }

    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // Korvane answers before it shows anything, but a busy main loop may be
    // slow: the bus's own time-out applies.
    const int called = sd_bus_call(bus, call, 0, &error, &reply);
    sd_bus_message_unref(call);
    if (called < 0) {
        if (isNotRunning(error)) {
            std::fputs("korvane-ctl: Korvane is not running\n", stderr);
            status = kNotRunning;
        } else if (sd_bus_error_has_name(&error, kBusyError)) {
            std::fputs("korvane-ctl: Korvane is busy; try again shortly\n", stderr);
            status = kBusy;
        } else if (isTimeOut(called, error) && leftTheBus(bus, korvane)) {
            // The bus says "no reply" also for a program that left without answering: one quitting.
            std::fputs("korvane-ctl: Korvane is not running (it quit without answering)\n", stderr);
            status = kNotRunning;
        } else if (isTimeOut(called, error)) {
            std::fputs("korvane-ctl: Korvane did not answer in time\n", stderr);
            status = kTimedOut;
        } else {
            std::fprintf(stderr, "%s\n", error.message != nullptr ? error.message : std::strerror(-called));
            if (sd_bus_error_has_name(&error, kCommandError)) explainRefusedOptions(words);
            status = kRefused;
        }
    } else if (!printAnswer(reply)) {
        std::fputs("korvane-ctl: Korvane gave an answer of an unknown kind\n", stderr);
        status = kRefused;
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 1 && argv[1][0] == '-') {
        const std::string_view option(argv[1]);
        if (option == "-h" || option == "--help") {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return kAnswered;
        }
        if (option == "-V" || option == "--version") {
            std::printf("korvane-ctl %.*s\n", static_cast<int>(kAppShortVersion.size()), kAppShortVersion.data());
            return kAnswered;
        }
        if (option != "--") return usage(("unknown option " + std::string(option)).c_str());
        first = 2;
    }
    if (argc <= first) return usage("no command given");
    if (!scriptCommandNamed(argv[first])) return unknownCommand(argv[first]);
    for (int i = first + 1; i < argc; ++i) {
        const std::string_view option(argv[i]);
        const auto equals = option.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            return usage(("an option is KEY=VALUE, not \"" + std::string(option) + "\"").c_str());
        }
    }
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        std::fputs("korvane-ctl: Korvane is not running (no session bus)\n", stderr);
        return kNotRunning;
    }
    const int status = perform(bus, std::span<char* const>(argv + first, static_cast<std::size_t>(argc - first)));
    sd_bus_flush_close_unref(bus);
    return status;
}
