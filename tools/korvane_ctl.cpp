// korvane-ctl: the shell's way to script Korvane.
//
//     korvane-ctl "start new session" duration=30 interval=60 displaySleepAllowed=false
//
// Prints the answer (true, false or a number) and exits 0; a command Korvane
// refuses prints its message on standard error and exits 2; without a running
// Korvane it says so and exits 3; when Korvane does not answer in time it says
// so and exits 4; a malformed command line exits 1.

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr const char* kBusName = "com.qz.Korvane";
constexpr const char* kObjectPath = "/com/qz/Korvane";
constexpr const char* kInterface = "com.qz.Korvane.Scripting";

constexpr int kAnswered = 0;
constexpr int kBadUsage = 1;
constexpr int kRefused = 2;
constexpr int kNotRunning = 3;
constexpr int kTimedOut = 4;

int usage() {
    std::fputs("usage: korvane-ctl COMMAND [KEY=VALUE ...]\n"
               "exit status: 0 answered, 1 bad usage, 2 refused by Korvane, 3 Korvane not running,\n"
               "             4 no answer in time\n",
               stderr);
    return kBadUsage;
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

int perform(sd_bus* bus, int argc, char** argv) {
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, kBusName, kObjectPath, kInterface, "Perform") < 0) {
        std::fputs("korvane-ctl: cannot make the call\n", stderr);
        return kBadUsage;
    }
    bool built = sd_bus_message_append(call, "s", argv[1]) >= 0 && sd_bus_message_open_container(call, 'a', "{ss}") >= 0;
    for (int i = 2; built && i < argc; ++i) {
        const std::string_view option(argv[i]);
        const auto equals = option.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            sd_bus_message_unref(call);
            std::fprintf(stderr, "korvane-ctl: an option is KEY=VALUE, not \"%s\"\n", argv[i]);
            return kBadUsage;
        }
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
    int status = kAnswered;
    if (called < 0) {
        if (isNotRunning(error)) {
            std::fputs("korvane-ctl: Korvane is not running\n", stderr);
            status = kNotRunning;
        } else if (isTimeOut(called, error)) {
            std::fputs("korvane-ctl: Korvane did not answer in time\n", stderr);
            status = kTimedOut;
        } else {
            std::fprintf(stderr, "%s\n", error.message != nullptr ? error.message : std::strerror(-called));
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
    if (argc < 2) return usage();
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        std::fputs("korvane-ctl: Korvane is not running (no session bus)\n", stderr);
        return kNotRunning;
    }
    const int status = perform(bus, argc, argv);
    sd_bus_flush_close_unref(bus);
    return status;
}
