/*
 * Helpers that run on one sd-bus connection and wait for it. They call methods and turn the
 * outcome into a Reply, take a file descriptor out of a reply, check a caller's uid, ask the bus
 * daemon about names, and read boolean or 64-bit values out of property dictionaries.
 */
#include "platform/host/dbus/BusCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace platform::host::dbus {

namespace {

// What a waiting call answered: its reply, else its error's name (then the
// error is freed).
Reply answerOf(int called, sd_bus_error& error, sd_bus_message* reply) {
    // On success the Reply takes the reference that sd-bus handed back. On failure the error's
    // name is used, or, when sd-bus set no name, the strerror text of the negative result (for
    // -ETIMEDOUT, its timeout message). The error is freed on both paths.
    Reply result;
    if (called >= 0) {
        result.message.reset(reply);
    } else {
        result.error = error.name ? error.name : std::strerror(-called);
    }
    sd_bus_error_free(&error);
    return result;
}

}  // namespace

Reply callMethod(sd_bus* bus, const char* destination, const char* path, const char* interface, const char* member,
                 const char* types, ...) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    va_list arguments;
    va_start(arguments, types);
    // The variadic arguments are handed on as a va_list; with types null the method is called
    // without arguments.
    const int called = sd_bus_call_methodv(bus, destination, path, interface, member, &error, &reply, types, arguments);
    va_end(arguments);
    return answerOf(called, error, reply);
}

Reply callNow(sd_bus* bus, const MethodCall& call) {
    Message message;
    int called = newMethodCall(bus, call, message);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // A time-out of 0 makes sd-bus use the connection's default method-call time-out, which open()
    // in BusConnections sets to kCallTimeout. A call that could not be built skips the send and
    // keeps its negative code.
    if (called >= 0) called = sd_bus_call(bus, message.get(), 0, &error, &reply);
    return answerOf(called, error, reply);
}

int matchInstalled(sd_bus_message*, void*, sd_bus_error*) { return 0; }

int takeFileDescriptor(sd_bus_message* reply) {
    int fd = -1;
    if (sd_bus_message_read(reply, "h", &fd) < 0 || fd < 0) return -1;
    // The duplicate is numbered 3 or above, so it never takes stdin, stdout or stderr. The
    // message's own descriptor closes with the message. A failing fcntl returns -1.
    return fcntl(fd, F_DUPFD_CLOEXEC, 3);
}

bool callerIsThisUser(sd_bus_message* call) {
    sd_bus_creds* creds = nullptr;
    // SD_BUS_CREDS_AUGMENT lets sd-bus fill in ids the message does not carry from the sender's
    // process.
    if (sd_bus_query_sender_creds(call, SD_BUS_CREDS_EUID | SD_BUS_CREDS_UID | SD_BUS_CREDS_AUGMENT, &creds) < 0) {
        return false;
    }
    uid_t uid = 0;
    const bool known =
        sd_bus_creds_get_euid(creds, &uid) >= 0 || sd_bus_creds_get_uid(creds, &uid) >= 0;
    sd_bus_creds_unref(creds);
    return known && uid == geteuid();
}

bool hasOwner(BusConnections& bus, BusKind kind, const char* name) {
    int owned = 0;
    bus.run(kind, [&owned, name](sd_bus* connection) {
        const Reply reply = callMethod(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", "NameHasOwner", "s", name);
        // sd-bus reads a 'b' into an int, so owned is an int; a failed call or read leaves it 0.
        // When the bus is not connected, run() does nothing and owned also stays 0.
        if (!reply || sd_bus_message_read(reply.message.get(), "b", &owned) < 0) owned = 0;
    });
    return owned != 0;
}

bool isActivatable(BusConnections& bus, BusKind kind, const char* name) {
    bool listed = false;
    bus.run(kind, [&listed, name](sd_bus* connection) {
        const Reply reply = callMethod(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", "ListActivatableNames");
        char** names = nullptr;
        // The string list and each of its strings belong to the caller after the read; the loop
        // goes on after a match so that every string is freed.
        if (!reply || sd_bus_message_read_strv(reply.message.get(), &names) < 0 || names == nullptr) return;
        for (char** each = names; *each != nullptr; ++each) {
            listed = listed || std::strcmp(*each, name) == 0;
            std::free(*each);
        }
        std::free(names);
    });
    return listed;
}

namespace {

// Reads, at the message's current position, the a{sv} dictionary of
// properties and the value of the named one when it has the type.
template <typename T>
std::optional<T> dictionaryValue(sd_bus_message* message, const char* property, const char* type) {
    if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0) return std::nullopt;
    std::optional<T> found;
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
        const char* name = nullptr;
        if (sd_bus_message_read(message, "s", &name) < 0) break;
        if (name && std::strcmp(name, property) == 0) {
            T value{};
            if (sd_bus_message_read(message, "v", type, &value) >= 0) found = value;
        } else if (sd_bus_message_skip(message, "v") < 0) {
            break;
        }
        // Leaving the entry before the next one is entered keeps the reads aligned; its result is
        // not checked.
        sd_bus_message_exit_container(message);
    }
    return found;
}

}  // namespace

std::optional<bool> changedBoolProperty(sd_bus_message* signal, const char* interface, const char* property) {
    const char* changedInterface = nullptr;
    // The signal's body starts with the interface's name; any other interface gives nullopt
    // without the dictionary being read.
    if (sd_bus_message_read(signal, "s", &changedInterface) < 0 || !changedInterface ||
        std::strcmp(changedInterface, interface) != 0) {
        return std::nullopt;
    }
    const auto value = dictionaryValue<int>(signal, property, "b");
    if (!value) return std::nullopt;
    return *value != 0;
}

std::optional<bool> boolProperty(sd_bus_message* all, const char* property) {
    // Rewinding to the start of the body (1 means completely) lets the same GetAll answer be asked
    // for several properties in turn.
    sd_bus_message_rewind(all, 1);
    const auto value = dictionaryValue<int>(all, property, "b");
    if (!value) return std::nullopt;
    return *value != 0;
}

std::optional<std::uint64_t> uint64Property(sd_bus_message* all, const char* property) {
    sd_bus_message_rewind(all, 1);
    return dictionaryValue<std::uint64_t>(all, property, "t");
}

}  // namespace platform::host::dbus
