/*
 * Asks the bus daemon, with blocking calls, who owns a name and which user runs that owner.
 * ownerOf() first gets the owner's unique connection name, then its Unix user id, and compares
 * that id with this process's effective uid. askBus() turns each failed call into the NameOwner's
 * kind, its time-out flag and its problem text.
 */
#include "platform/host/dbus/NameOwner.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::host::dbus {

namespace {

// One question to the bus daemon with one string argument. The reply, or
// null with the failure written into owner.
sd_bus_message* askBus(sd_bus* bus, const char* method, const char* argument, std::uint64_t timeout, NameOwner& owner) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    sd_bus_message* call = nullptr;
    // Each step runs only when the step before it succeeded, so called keeps the first failure.
    int called = sd_bus_message_new_method_call(bus, &call, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", method);
    if (called >= 0) called = sd_bus_message_append(call, "s", argument);
    if (called >= 0) called = sd_bus_call(bus, call, timeout, &error, &reply);
    sd_bus_message_unref(call);
    if (called < 0) {
        // "No owner" is a definite answer: Nobody, with no problem text.
        if (sd_bus_error_has_name(&error, SD_BUS_ERROR_NAME_HAS_NO_OWNER)) {
            owner.kind = NameOwner::Kind::Nobody;
        } else {
            owner.kind = NameOwner::Kind::Unknown;
            // A time-out counts whether it comes back as -ETIMEDOUT or as a Timeout or NoReply
            // error name.
            owner.timedOut = called == -ETIMEDOUT || sd_bus_error_has_name(&error, SD_BUS_ERROR_TIMEOUT) ||
                             sd_bus_error_has_name(&error, SD_BUS_ERROR_NO_REPLY);
            // The bus's own error message is preferred; strerror of the code is used only when
            // there is none.
            owner.problem = error.message != nullptr ? error.message : std::strerror(-called);
        }
        reply = sd_bus_message_unref(reply);
    }
    sd_bus_error_free(&error);
    return reply;
}

}  // namespace

NameOwner ownerOf(sd_bus* bus, const char* name, std::uint64_t timeout) {
    NameOwner owner;
    sd_bus_message* reply = askBus(bus, "GetNameOwner", name, timeout, owner);
    // On failure, the kind, flag and problem that askBus() wrote are the answer.
    if (reply == nullptr) return owner;
    const char* unique = nullptr;
    if (sd_bus_message_read(reply, "s", &unique) < 0 || unique == nullptr) {
        sd_bus_message_unref(reply);
        owner.problem = "the bus gave no owner's name";
        return owner;
    }
    // The string points into the reply, so it is copied before the reply is unreferenced.
    owner.connection = unique;
    sd_bus_message_unref(reply);
    reply = askBus(bus, "GetConnectionUnixUser", owner.connection.c_str(), timeout, owner);
    if (reply == nullptr) {
        // It went between the two questions.
        if (owner.kind == NameOwner::Kind::Nobody) owner.connection.clear();
        return owner;
    }
    std::uint32_t user = 0;
    const bool read = sd_bus_message_read(reply, "u", &user) >= 0;
    sd_bus_message_unref(reply);
    if (!read) {
        owner.problem = "the bus did not say which user runs the owner";
        return owner;
    }
    owner.user = user;
    // The owner's uid is compared with the effective uid, not the real one.
    owner.kind = user == geteuid() ? NameOwner::Kind::ThisUser : NameOwner::Kind::OtherUser;
    return owner;
}

}  // namespace platform::host::dbus
