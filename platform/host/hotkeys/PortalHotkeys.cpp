#include "platform/host/hotkeys/PortalHotkeys.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusCalls.h"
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

}  // namespace

// The portal session and its requests in flight (bus work only).
struct PortalHotkeys::State {
    RunLoop& loop;
    Log& log;
    std::weak_ptr<Pressed> pressed;
    std::vector<ui::Shortcut> wanted;  // what the next session binds
    std::vector<ui::Shortcut> bound;   // what the session's ids stand for
    std::string session;
    std::string createRequest;
    std::string bindRequest;
    unsigned tokens = 0;

    std::string nextToken() { return "korvane" + std::to_string(++tokens); }

    void restart(sd_bus* bus) {
        if (!session.empty()) dbus::callMethod(bus, dbus::kDesktopPortal, session.c_str(), kSession, "Close");
        session.clear();
        bound.clear();
        createRequest.clear();
        bindRequest.clear();
        if (wanted.empty()) return;
        const std::string token = nextToken();
        const dbus::Reply reply = dbus::callMethod(bus, dbus::kDesktopPortal, dbus::kDesktopPortalPath, kShortcuts,
                                                   "CreateSession", "a{sv}", 2, "handle_token", "s", token.c_str(),
                                                   "session_handle_token", "s", token.c_str());
        const char* request = nullptr;
        if (!reply || sd_bus_message_read(reply.message.get(), "o", &request) < 0 || !request) {
            log.write("The desktop portal did not open a session for the global shortcuts (" + reply.error + ")");
            return;
        }
        createRequest = request;
    }

    void bind(sd_bus* bus) {
        sd_bus_message* raw = nullptr;
        if (sd_bus_message_new_method_call(bus, &raw, dbus::kDesktopPortal, dbus::kDesktopPortalPath, kShortcuts,
                                           "BindShortcuts") < 0) {
            return;
        }
        dbus::Message call(raw);
        sd_bus_message_append(raw, "o", session.c_str());
        sd_bus_message_open_container(raw, 'a', "(sa{sv})");
        for (size_t i = 0; i < wanted.size(); ++i) {
            const std::string id = kIdPrefix + std::to_string(i);
            const std::string description = "Korvane: " + describeShortcut(wanted[i]);
            const std::string trigger = shortcutTrigger(wanted[i]);
            sd_bus_message_open_container(raw, 'r', "sa{sv}");
            sd_bus_message_append(raw, "s", id.c_str());
            sd_bus_message_append(raw, "a{sv}", 2, "description", "s", description.c_str(), "preferred_trigger", "s",
                                  trigger.c_str());
            sd_bus_message_close_container(raw);
        }
        sd_bus_message_close_container(raw);
        const std::string token = nextToken();
        sd_bus_message_append(raw, "sa{sv}", "", 1, "handle_token", "s", token.c_str());
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        const int called = sd_bus_call(bus, raw, 0, &error, &reply);
        dbus::Message answer(reply);
        const char* request = nullptr;
        if (called < 0 || sd_bus_message_read(reply, "o", &request) < 0 || !request) {
            log.write(std::string("The desktop portal did not bind the global shortcuts (") +
                      (error.name ? error.name : "no answer") + ")");
        } else {
            bindRequest = request;
            bound = wanted;
        }
        sd_bus_error_free(&error);
    }

    // A request's answer: the session made (then its shortcuts are bound), or the shortcuts bound.
    void answered(sd_bus_message* signal) {
        const char* path = sd_bus_message_get_path(signal);
        std::uint32_t response = 2;
        if (!path || sd_bus_message_read(signal, "u", &response) < 0) return;
        if (path == createRequest) {
            createRequest.clear();
            const auto handle = sessionHandle(signal);
            if (response != 0 || !handle) {
                log.write("The desktop portal refused a session for the global shortcuts, the hotkeys do nothing");
                return;
            }
            session = *handle;
            bind(sd_bus_message_get_bus(signal));
        } else if (path == bindRequest) {
            bindRequest.clear();
            if (response != 0) {
                bound.clear();
                log.write("The desktop did not accept the global shortcuts, the hotkeys do nothing");
            }
        }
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
        loop.post([pressed = pressed, shortcut = bound[index]] {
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
    auto state = std::make_shared<State>(State{bus.mainLoop(), bus.log(), shared, {}, {}, {}, {}, {}, 0});
    bus.subscribe(dbus::BusKind::Session, "", "", kRequest, "Response",
                  [state](sd_bus_message* signal) { state->answered(signal); });
    bus.subscribe(dbus::BusKind::Session, "", dbus::kDesktopPortalPath, kShortcuts, "Activated",
                  [state](sd_bus_message* signal) { state->activated(signal); });
    return std::unique_ptr<PortalHotkeys>(new PortalHotkeys(bus, std::move(state), std::move(shared)));
}

PortalHotkeys::~PortalHotkeys() {
    bus_.post(dbus::BusKind::Session, [state = state_](sd_bus* bus) {
        state->wanted.clear();
        state->restart(bus);
    });
}

void PortalHotkeys::listen(const std::vector<ui::Shortcut>& shortcuts) {
    bus_.post(dbus::BusKind::Session, [state = state_, shortcuts](sd_bus* bus) {
        state->wanted = shortcuts;
        state->restart(bus);
    });
}

}  // namespace platform::host
