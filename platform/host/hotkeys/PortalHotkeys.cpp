#include "platform/host/hotkeys/PortalHotkeys.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/dbus/DesktopPortal.h"
#include "platform/host/dbus/PropertyReads.h"
#include "platform/host/hotkeys/ShortcutKeys.h"

namespace platform::host {

namespace {

constexpr const char* kShortcuts = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr const char* kSession = "org.freedesktop.portal.Session";
constexpr const char* kIdPrefix = "shortcut-";
constexpr std::size_t kMostEarlyAnswers = 8;

}  // namespace

// The portal session and its requests in flight.
struct PortalHotkeys::State {
    dbus::BusConnections& bus;
    std::weak_ptr<Pressed> pressed;
    std::vector<ui::Shortcut> wanted;  // what the next session binds
    std::vector<ui::Shortcut> bound;   // what the session's ids stand for
    std::string session;
    std::string createRequest;
    std::string bindRequest;
    unsigned tokens = 0;
    // Counts the restarts: a request's handle that comes after a later
    // restart belongs to a session nobody wants any more.
    unsigned restarts = 0;
    // Answers heard before the call that made their request returned (a
    // portal may answer first), by request.
    std::map<std::string, dbus::Message> early;

    std::string nextToken() { return "korvane" + std::to_string(++tokens); }

    // Sends the call; the request's handle the portal answers goes to taken
    // unless a restart came in between; an error is said with the text.
    void request(dbus::MethodCall call, std::shared_ptr<State> self, std::string failure,
                 std::function<void(State&, std::string)> taken) {
        bus.sendAnsweredInOrder(dbus::BusKind::Session, std::move(call),
                                [self = std::move(self), failure = std::move(failure), taken = std::move(taken),
                                 restart = restarts](const dbus::Reply& reply) {
                                    if (restart != self->restarts) return;
                                    const char* handle = nullptr;
                                    if (!reply || sd_bus_message_read(reply.message.get(), "o", &handle) < 0 ||
                                        !handle) {
                                        self->bus.log().write(failure + (reply.error.empty() ? "no answer" : reply.error) +
                                                              ")");
                                        return;
                                    }
                                    taken(*self, handle);
                                    self->answerEarly(handle, self);
                                });
    }

    void restart(const std::shared_ptr<State>& self) {
        if (!session.empty()) bus.send(dbus::BusKind::Session, {dbus::kDesktopPortal, session, kSession, "Close", {}});
        ++restarts;
        session.clear();
        bound.clear();
        createRequest.clear();
        bindRequest.clear();
        early.clear();
        if (wanted.empty()) return;
        const std::string token = nextToken();
        request({dbus::kDesktopPortal, dbus::kDesktopPortalPath, kShortcuts, "CreateSession",
                 [token](sd_bus_message* call) {
                     return sd_bus_message_append(call, "a{sv}", 2, "handle_token", "s", token.c_str(),
                                                  "session_handle_token", "s", token.c_str());
                 }},
                self, "The desktop portal did not open a session for the global shortcuts (",
                [](State& state, std::string handle) { state.createRequest = std::move(handle); });
    }

    void bind(const std::shared_ptr<State>& self) {
        const std::string token = nextToken();
        request({dbus::kDesktopPortal, dbus::kDesktopPortalPath, kShortcuts, "BindShortcuts",
                 [session = session, wanted = wanted, token](sd_bus_message* call) {
                     int made = sd_bus_message_append(call, "o", session.c_str());
                     if (made >= 0) made = sd_bus_message_open_container(call, 'a', "(sa{sv})");
                     for (size_t i = 0; made >= 0 && i < wanted.size(); ++i) {
                         const std::string id = kIdPrefix + std::to_string(i);
                         const std::string description = "Korvane: " + describeShortcut(wanted[i]);
                         const std::string trigger = shortcutTrigger(wanted[i]);
                         made = sd_bus_message_open_container(call, 'r', "sa{sv}");
                         if (made >= 0) made = sd_bus_message_append(call, "s", id.c_str());
                         if (made >= 0) {
                             made = sd_bus_message_append(call, "a{sv}", 2, "description", "s", description.c_str(),
                                                          "preferred_trigger", "s", trigger.c_str());
                         }
                         if (made >= 0) made = sd_bus_message_close_container(call);
                     }
                     if (made >= 0) made = sd_bus_message_close_container(call);
                     if (made >= 0) made = sd_bus_message_append(call, "sa{sv}", "", 1, "handle_token", "s", token.c_str());
                     return made;
                 }},
                self, "The desktop portal did not bind the global shortcuts (",
                [](State& state, std::string handle) {
                    state.bindRequest = std::move(handle);
                    state.bound = state.wanted;
                });
    }

    // A request's answer: the session made (then its shortcuts are bound), or the shortcuts bound.
    void answered(sd_bus_message* signal, const std::shared_ptr<State>& self) {
        const char* path = sd_bus_message_get_path(signal);
        if (!path) return;
        if (path != createRequest && path != bindRequest) {
            if (early.size() < kMostEarlyAnswers) early.emplace(path, dbus::Message(sd_bus_message_ref(signal)));
            return;
        }
        std::uint32_t response = 2;
        if (sd_bus_message_read(signal, "u", &response) < 0) return;
        if (path == createRequest) {
            createRequest.clear();
            const auto handle = sessionHandle(signal);
            if (response != 0 || !handle) {
                bus.log().write("The desktop portal refused a session for the global shortcuts, the hotkeys do nothing");
                return;
            }
            session = *handle;
            bind(self);
        } else if (path == bindRequest) {
            bindRequest.clear();
            if (response != 0) {
                bound.clear();
                bus.log().write("The desktop did not accept the global shortcuts, the hotkeys do nothing");
            }
        }
    }

    void answerEarly(const std::string& request, const std::shared_ptr<State>& self) {
        const auto found = early.find(request);
        if (found == early.end()) return;
        const dbus::Message signal = std::move(found->second);
        early.erase(found);
        if (sd_bus_message_rewind(signal.get(), 1) >= 0) answered(signal.get(), self);
    }

    static std::optional<std::string> sessionHandle(sd_bus_message* signal) {
        if (sd_bus_message_enter_container(signal, 'a', "{sv}") < 0) return std::nullopt;
        while (sd_bus_message_enter_container(signal, 'e', "sv") > 0) {
            const char* key = nullptr;
            if (sd_bus_message_read(signal, "s", &key) < 0) return std::nullopt;
            char type = 0;
            const char* contents = nullptr;
            if (key && std::strcmp(key, "session_handle") == 0 &&
                sd_bus_message_peek_type(signal, &type, &contents) > 0 && contents &&
                (std::strcmp(contents, "s") == 0 || std::strcmp(contents, "o") == 0)) {
                const char* handle = nullptr;
                if (sd_bus_message_read(signal, "v", contents, &handle) < 0 || !handle) return std::nullopt;
                return std::string(handle);
            }
            if (sd_bus_message_skip(signal, "v") < 0 || sd_bus_message_exit_container(signal) < 0) return std::nullopt;
        }
        return std::nullopt;
    }

    void activated(sd_bus_message* signal) {
        const char* from = nullptr;
        const char* id = nullptr;
        if (sd_bus_message_read(signal, "os", &from, &id) < 0 || !from || !id || session != from) return;
        const std::string name = id;
        if (name.rfind(kIdPrefix, 0) != 0) return;
        const size_t index = std::strtoul(name.c_str() + std::strlen(kIdPrefix), nullptr, 10);
        if (index >= bound.size()) return;
        bus.mainLoop().post([pressed = pressed, shortcut = bound[index]] {
            if (auto alive = pressed.lock()) (*alive)(shortcut);
        });
    }
};

std::unique_ptr<PortalHotkeys> PortalHotkeys::make(dbus::BusConnections& bus, Pressed pressed) {
    const auto version = bus.call<std::uint32_t>(dbus::BusKind::Session, [](sd_bus* connection) {
        return dbus::readUInt32Property(connection, dbus::kDesktopPortal, dbus::kDesktopPortalPath, kShortcuts,
                                        "version");
    });
    if (!version || *version == 0) return nullptr;
    auto shared = std::make_shared<Pressed>(std::move(pressed));
    auto state = std::make_shared<State>(State{bus, shared, {}, {}, {}, {}, {}, 0, 0, {}});
    bus.subscribe(dbus::BusKind::Session, dbus::kDesktopPortal, "", kRequest, "Response",
                  [state](sd_bus_message* signal) { state->answered(signal, state); });
    bus.subscribe(dbus::BusKind::Session, dbus::kDesktopPortal, dbus::kDesktopPortalPath, kShortcuts, "Activated",
                  [state](sd_bus_message* signal) { state->activated(signal); });
    return std::unique_ptr<PortalHotkeys>(new PortalHotkeys(std::move(state), std::move(shared)));
}

PortalHotkeys::~PortalHotkeys() {
    state_->wanted.clear();
    state_->restart(state_);
}

void PortalHotkeys::listen(const std::vector<ui::Shortcut>& shortcuts) {
    state_->wanted = shortcuts;
    state_->restart(state_);
}

}  // namespace platform::host
