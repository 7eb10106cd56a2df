#include "platform/host/scripting/ScriptingBusService.h"

#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/ExportedObject.h"
#include "platform/system/ScriptOptionLimits.h"

namespace platform::host {

namespace {

// A call read and admitted to wait: its message (held until it is answered),
// its command and the bytes of its options.
struct WaitingCall {
    std::shared_ptr<dbus::Message> held;
    system::ScriptCommand command;
    std::size_t bytes = 0;
};

// A caller's connection, by its unique name (never reused on a bus): whether
// it runs as this user, unknown while the bus is asked, and the calls that
// wait for that answer.
struct Caller {
    std::optional<bool> thisUser;
    std::vector<WaitingCall> calls;
};

// A question to the bus of who a caller is, and whom its answer is for; its
// slot goes with it, and no answer comes once it has gone.
struct WhoCalls {
    ScriptingBusService::Shared* shared;
    std::string sender;
    bool askedAgain = false;
    sd_bus_slot* slot = nullptr;
    ~WhoCalls() { sd_bus_slot_unref(slot); }
};

}  // namespace

// What the bus handler and the main loop's hand-overs share; alive
// turns false when the service goes, so a late call is not performed.
struct ScriptingBusService::Shared {
    dbus::BusConnections& bus;
    system::ScriptingBridge& bridge;
    bool alive = true;
    // What the main loop's hand-overs hold: a task that comes after the
    // service has gone finds nothing.
    std::weak_ptr<Shared> self{};
    // The questions to the bus of who a caller is: they go with the service.
    std::map<const WhoCalls*, std::unique_ptr<WhoCalls>> asking{};
    // Calls handed to the main loop and not answered yet, and the bytes of
    // their options: each holds its message until it is answered.
    std::size_t waiting = 0;
    std::size_t waitingBytes = 0;
    std::map<std::string, Caller, std::less<>> callers{};
};

namespace {

using Shared = ScriptingBusService::Shared;

// At most this many calls, holding at most this many bytes of options (unless
// it is the only one), wait for the main loop; more are refused at once, so
// memory stays bounded and every caller is answered quickly.
constexpr std::size_t kMostWaitingCalls = 64;
constexpr std::size_t kMostWaitingBytes = 4u << 20;

// A key or value as the command sees it: a longer one is cut one byte past
// the limit, which the command refuses, so no copy of a huge text is made.
std::string kept(const char* text) {
    return std::string(text, ::strnlen(text, system::kScriptOptionLimit + 1));
}

// The method's two arguments; false when they are not (s, a{ss}) or the
// record has too many entries. bytes counts what the call's message holds.
bool readCommand(sd_bus_message* call, system::ScriptCommand& command, std::size_t& bytes) {
    const char* name = nullptr;
    if (sd_bus_message_read(call, "s", &name) < 0 || sd_bus_message_enter_container(call, 'a', "{ss}") < 0) {
        return false;
    }
    command.name = kept(name);
    bytes = std::strlen(name);
    std::map<std::string, std::string> options;
    for (std::size_t entries = 0;; ++entries) {
        const char* key = nullptr;
        const char* value = nullptr;
        const int read = sd_bus_message_read(call, "{ss}", &key, &value);
        if (read < 0) return false;
        if (read == 0) break;
        if (entries == system::kScriptOptionCount) return false;
        bytes += std::strlen(key) + std::strlen(value);
        options[kept(key)] = kept(value);
    }
    if (sd_bus_message_exit_container(call) < 0) return false;
    if (!options.empty()) command.options = std::move(options);
    return true;
}

void reply(sd_bus_message* call, const system::ScriptAnswer& answer) {
    if (answer.error) {
        sd_bus_reply_method_errorf(call, ScriptingBusService::kCommandError, "%s", answer.error->c_str());
    } else if (const auto* flag = std::get_if<bool>(&answer.value)) {
        sd_bus_reply_method_return(call, "v", "b", static_cast<int>(*flag));
    } else {
        sd_bus_reply_method_return(call, "v", "i", std::get<int32_t>(answer.value));
    }
}

constexpr const char* kOtherUser = "Only the user running Korvane may script it";
constexpr const char* kNotToldInTime = "Korvane could not yet tell who is calling; try again shortly";
// Callers remembered at most; known ones are forgotten when there are more.
constexpr std::size_t kMostCallers = 1024;
// How long the bus may take to say who a caller is.
constexpr uint64_t kWhoCallsTimeout = 2'000'000;

void release(Shared& shared, std::size_t bytes) {
    shared.waitingBytes -= bytes;
    --shared.waiting;
}

// The main loop performs the command on a later pass, and answers at once:
// an alert the command puts on screen afterwards does not hold the answer.
void admit(Shared* service, WaitingCall call) {
    service->bus.mainLoop().post([weak = service->self, call = std::move(call)]() mutable {
        const std::shared_ptr<Shared> shared = weak.lock();
        if (!shared) return;
        std::optional<system::ScriptAnswer> answer;
        if (shared->alive) answer = shared->bridge.perform(call.command);
        shared->bus.run(dbus::BusKind::Session, [&call, &answer](sd_bus*) {
            if (answer) reply(call.held->get(), *answer);
        });
        call.held.reset();
        release(*shared, call.bytes);
    });
}

// A caller of another user is refused. One the bus has not named in time
// (a loaded machine, our own loop held) is no other user: it is told to try
// again, as when too many calls wait, and its next call asks the bus again.
void refuse(const Shared& shared, sd_bus_message* call, bool otherUser) {
    if (otherUser) {
        sd_bus_reply_method_errorf(call, SD_BUS_ERROR_ACCESS_DENIED, "%s", kOtherUser);
        return;
    }
    shared.bus.log().writeOnce("scripting.whoCalls",
                               "The bus did not say in time who sent a script call: it was asked to try again");
    sd_bus_reply_method_errorf(call, ScriptingBusService::kBusyError, "%s", kNotToldInTime);
}

bool askWhoCalls(sd_bus* bus, Shared* shared, const char* sender, bool again);

// The bus's answer to who a caller is: its waiting calls are performed or
// refused. Without an answer nothing is remembered, and its next call asks again.
int heardWhoCalls(sd_bus_message* answer, void* userdata, sd_bus_error*) {
    Shared& shared = *static_cast<WhoCalls*>(userdata)->shared;
    const std::unique_ptr<WhoCalls> asked = std::move(shared.asking.extract(static_cast<WhoCalls*>(userdata)).mapped());
    const auto found = shared.callers.find(asked->sender);
    if (found == shared.callers.end()) return 0;
    // The time is counted from the question, also while this program's own
    // loop was held elsewhere (its first window being built): the bus's answer
    // may be waiting unread. Asked once more, such an answer comes at once; a
    // bus that is really late is late again.
    if (!asked->askedAgain && sd_bus_message_is_method_error(answer, SD_BUS_ERROR_NO_REPLY) &&
        askWhoCalls(sd_bus_message_get_bus(answer), &shared, asked->sender.c_str(), true)) {
        return 0;
    }
    uint32_t uid = 0;
    std::optional<bool> thisUser;
    if (!sd_bus_message_is_method_error(answer, nullptr) && sd_bus_message_read(answer, "u", &uid) >= 0) {
        thisUser = uid == geteuid();
    }
    std::vector<WaitingCall> calls = std::move(found->second.calls);
    if (thisUser) {
        found->second.thisUser = thisUser;
    } else {
        shared.callers.erase(found);
    }
    for (WaitingCall& call : calls) {
        if (thisUser.value_or(false)) {
            admit(&shared, std::move(call));
        } else {
            refuse(shared, call.held->get(), thisUser.has_value());
            release(shared, call.bytes);
        }
    }
    return 0;
}

// Asks the bus who the sender is without waiting for it: a handler that
// waited would let the calls arriving meanwhile pile up unread.
bool askWhoCalls(sd_bus* bus, Shared* shared, const char* sender, bool again) {
    sd_bus_message* question = nullptr;
    if (sd_bus_message_new_method_call(bus, &question, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", "GetConnectionUnixUser") < 0) {
        return false;
    }
    const dbus::Message held(question);
    auto asked = std::make_unique<WhoCalls>(WhoCalls{shared, sender, again});
    if (sd_bus_message_append(question, "s", sender) < 0 ||
        sd_bus_call_async(bus, &asked->slot, question, heardWhoCalls, asked.get(), kWhoCallsTimeout) < 0) {
        return false;
    }
    const WhoCalls* key = asked.get();
    shared->asking.emplace(key, std::move(asked));
    return true;
}

int perform(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    auto* shared = static_cast<Shared*>(userdata);
    const char* sender = sd_bus_message_get_sender(call);
    const auto known = sender ? shared->callers.find(sender) : shared->callers.end();
    const bool otherUser = known != shared->callers.end() && known->second.thisUser == false;
    // Without a bus daemon in between, the peer's credentials come with the connection.
    if (otherUser || (!sender && !dbus::callerIsThisUser(call))) {
        return sd_bus_error_set(error, SD_BUS_ERROR_ACCESS_DENIED, kOtherUser);
    }
    WaitingCall waiting;
    if (!readCommand(call, waiting.command, waiting.bytes)) {
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS,
                                "Perform takes a command name and a{ss} options of at most 16 entries");
    }
    if (shared->waiting >= kMostWaitingCalls ||
        (shared->waiting > 0 && shared->waitingBytes + waiting.bytes > kMostWaitingBytes)) {
        shared->bus.log().writeOnce("scripting.busy", "Too many script calls were waiting; later ones were refused");
        return sd_bus_error_set(error, ScriptingBusService::kBusyError,
                                "Korvane has too many script calls waiting; try again shortly");
    }
    ++shared->waiting;
    shared->waitingBytes += waiting.bytes;
    waiting.held = std::make_shared<dbus::Message>(sd_bus_message_ref(call));
    if (!sender || (known != shared->callers.end() && known->second.thisUser == true)) {
        admit(shared, std::move(waiting));
        return 1;
    }
    if (known == shared->callers.end() && shared->callers.size() >= kMostCallers) {
        std::erase_if(shared->callers, [](const auto& entry) { return entry.second.calls.empty(); });
    }
    Caller& caller = shared->callers[sender];
    caller.calls.push_back(std::move(waiting));
    if (caller.calls.size() == 1 && !askWhoCalls(sd_bus_message_get_bus(call), shared, sender, false)) {
        const std::size_t bytes = caller.calls.front().bytes;
        shared->callers.erase(sender);
        release(*shared, bytes);
        refuse(*shared, call, false);
        return 1;
    }
    return 1;
}

const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Perform", "sa{ss}", "v", perform, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

std::unique_ptr<ScriptingBusService> ScriptingBusService::make(dbus::BusConnections& bus, system::ScriptingBridge& bridge) {
    if (!bus.connected(dbus::BusKind::Session)) {
        bus.log().writeOnce("scripting.bus", "No session bus: scripts cannot reach Korvane");
        return nullptr;
    }
    auto shared = std::shared_ptr<Shared>(new Shared{bus, bridge});
    shared->self = shared;
    auto object = dbus::ExportedObject::make(bus, {kObjectPath, kInterface, kVtable, kBusName}, shared.get());
    if (!object) {
        bus.log().writeOnce("scripting.bus", "The scripting name is taken or cannot be had: scripts cannot reach Korvane");
        return nullptr;
    }
    return std::unique_ptr<ScriptingBusService>(new ScriptingBusService(std::move(shared), std::move(object)));
}

ScriptingBusService::ScriptingBusService(std::shared_ptr<Shared> shared, std::unique_ptr<dbus::ExportedObject> object)
    : shared_(std::move(shared)), object_(std::move(object)) {}

ScriptingBusService::~ScriptingBusService() {
    shared_->alive = false;
    object_.reset();
    shared_->asking.clear();
}

}  // namespace platform::host
