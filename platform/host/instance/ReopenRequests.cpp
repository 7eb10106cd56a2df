/*
 * Lets a second start reach the running instance over the session bus, and lets that instance take
 * the request. ReopenService::make exports an object with one Activate method and gives it a
 * Shared block as its userdata. activate checks that the caller is the same user and reads the
 * launcher's token from the platform data. It replies at once and posts the handler to the main
 * loop through a weak pointer, so a service already gone runs nothing. askRunningKorvaneToReopen
 * opens its own user-bus connection, checks who owns the name, and calls Activate on that owner
 * with the tokens from the environment.
 */
#include "platform/host/instance/ReopenRequests.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/ExportedObject.h"
#include "platform/host/dbus/NameOwner.h"

namespace platform::host {

// The userdata of the exported object, and what posted tasks reach through self.
struct ReopenService::Shared {
    dbus::BusConnections& bus;
    ReopenService::Reopened reopened;
    // Cleared by the destructor, so a task posted earlier that still runs while the block is alive
    // calls nothing.
    bool alive = true;
    // Set in make right after the block is made; posted tasks hold this weak copy, never a strong
    // one.
    std::weak_ptr<Shared> self;
};

namespace {

// The second start waits this long for the bus and the answer together: the
// running Korvane answers from its main loop, which a long launch may hold.
constexpr uint64_t kAskTimeoutMicroseconds = 5'000'000;

// The platform data's "activation-token" (Wayland), else its
// "desktop-startup-id" (X11); empty without either.
std::string activationTokenOf(sd_bus_message* call) {
    std::string token;
    std::string startupId;
    // Platform data that is not an a{sv} array yields no token.
    if (sd_bus_message_enter_container(call, 'a', "{sv}") < 0) return {};
    while (sd_bus_message_enter_container(call, 'e', "sv") > 0) {
        const char* key = nullptr;
        char type = 0;
        const char* contents = nullptr;
        if (sd_bus_message_read(call, "s", &key) < 0 || key == nullptr) return {};
        // Only these two keys are kept; every other entry's value is skipped.
        std::string* wanted = std::strcmp(key, "activation-token") == 0    ? &token
                              : std::strcmp(key, "desktop-startup-id") == 0 ? &startupId
                                                                            : nullptr;
        const char* value = nullptr;
        // A wanted key whose variant does not hold a string is skipped like any other entry.
        if (wanted != nullptr && sd_bus_message_peek_type(call, &type, &contents) > 0 && contents != nullptr &&
            std::strcmp(contents, "s") == 0) {
            if (sd_bus_message_read(call, "v", "s", &value) < 0) return {};
            if (value != nullptr) *wanted = value;
        } else if (sd_bus_message_skip(call, "v") < 0) {
            return {};
        }
        if (sd_bus_message_exit_container(call) < 0) return {};
    }
    // The Wayland token wins: with both keys present, activation-token is returned.
    return token.empty() ? startupId : token;
}

int activate(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    auto* shared = static_cast<ReopenService::Shared*>(userdata);
    // A call from another user is refused with AccessDenied and posts nothing.
    if (!dbus::callerIsThisUser(call)) {
        return sd_bus_error_set(error, SD_BUS_ERROR_ACCESS_DENIED, "Only the user running Korvane may reopen it");
    }
    // Answered at once: what the reopening shows is the main loop's to do.
    shared->bus.mainLoop().post([weak = shared->self, token = activationTokenOf(call)] {
        // The lock fails once Shared is destroyed, and alive is false once the service's
        // destructor has run.
        const auto alive = weak.lock();
        if (alive && alive->alive) alive->reopened(token);
    });
    return sd_bus_reply_method_return(call, "");
}

// Activate takes the platform data and returns nothing; SD_BUS_VTABLE_UNPRIVILEGED lets
// unprivileged callers reach it, and activate does its own user check.
const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Activate", "a{sv}", "", activate, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

std::unique_ptr<ReopenService> ReopenService::make(dbus::BusConnections& bus, Reopened reopened) {
    if (!bus.connected(dbus::BusKind::Session)) {
        bus.log().writeOnce("reopen.bus", "No session bus: starting Korvane again cannot show the running one");
        return nullptr;
    }
    // self can only be set once the shared_ptr exists.
    auto shared = std::shared_ptr<Shared>(new Shared{bus, std::move(reopened), true, {}});
    shared->self = shared;
    // A raw pointer as userdata: the ReopenService's shared_ptr keeps the block alive while the
    // object is exported.
    auto object = dbus::ExportedObject::make(bus, {kObjectPath, kInterface, kVtable}, shared.get());
    if (!object) {
        bus.log().writeOnce("reopen.bus", "Starting Korvane again cannot show the running one: its object cannot be put on the session bus");
        return nullptr;
    }
    return std::unique_ptr<ReopenService>(new ReopenService(std::move(shared), std::move(object)));
}

ReopenService::ReopenService(std::shared_ptr<Shared> shared, std::unique_ptr<dbus::ExportedObject> object)
    : shared_(std::move(shared)), object_(std::move(object)) {}

// alive is cleared first, then the object is removed, so no new calls arrive and tasks already
// posted do nothing.
ReopenService::~ReopenService() {
    shared_->alive = false;
    object_.reset();
}

namespace {

// The platform data of Activate: the tokens this start was launched with.
int appendActivationTokens(sd_bus_message* call) {
    int r = sd_bus_message_open_container(call, 'a', "{sv}");
    for (const auto& [variable, key] : {std::pair{"XDG_ACTIVATION_TOKEN", "activation-token"},
                                        std::pair{"DESKTOP_STARTUP_ID", "desktop-startup-id"}}) {
        const char* value = std::getenv(variable);
        // Unset or empty variables are left out, and after a failure the rest are skipped: with
        // only DESKTOP_STARTUP_ID set, the array has one entry.
        if (r < 0 || value == nullptr || *value == '\0') continue;
        r = sd_bus_message_append(call, "{sv}", key, "s", value);
    }
    if (r >= 0) r = sd_bus_message_close_container(call);
    return r;
}

}  // namespace

std::string askRunningKorvaneToReopen() {
    sd_bus* bus = nullptr;
    // sd_bus_open_user returns a negative errno, hence strerror(-r).
    if (const int r = sd_bus_open_user(&bus); r < 0) {
        return std::string("no session bus (") + std::strerror(-r) + ")";
    }
    // Only a Korvane of this user is asked: another program holding the
    // name would be told nothing either way, but would be taken for it.
    const dbus::NameOwner owner = dbus::ownerOf(bus, ReopenService::kBusName, kAskTimeoutMicroseconds);
    std::string problem;
    if (owner.kind == dbus::NameOwner::Kind::Nobody) {
        problem = std::string("nothing holds the bus name ") + ReopenService::kBusName +
                  " on this session bus (the running one may belong to another desktop session)";
    } else if (owner.kind == dbus::NameOwner::Kind::OtherUser) {
        problem = std::string("the bus name ") + ReopenService::kBusName + " belongs to a program of user id " +
                  std::to_string(owner.user) + ", not to this user's Korvane";
    } else if (owner.kind == dbus::NameOwner::Kind::Unknown) {
        problem = "the session bus could not say who holds Korvane's name: " + owner.problem;
    }
    // Any owner other than one of this user ends the ask here, with the reason.
    if (!problem.empty()) {
        sd_bus_flush_close_unref(bus);
        return problem;
    }
    sd_bus_message* call = nullptr;
    // Addressed to the owner's connection, so the call reaches the owner just checked even if the
    // name changes hands.
    int r = sd_bus_message_new_method_call(bus, &call, owner.connection.c_str(), ReopenService::kObjectPath,
                                           ReopenService::kInterface, "Activate");
    if (r >= 0) r = appendActivationTokens(call);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    if (r >= 0) r = sd_bus_call(bus, call, kAskTimeoutMicroseconds, &error, &reply);
    // The bus's own error message is preferred over the errno text.
    if (r < 0) problem = error.message != nullptr ? error.message : std::strerror(-r);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_flush_close_unref(bus);
    // Empty when Activate was answered; the caller learns only that it was asked, not what the
    // running instance shows.
    return problem;
}

}  // namespace platform::host
