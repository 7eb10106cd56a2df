#include "platform/host/panel/WatcherRegistration.h"

#include <string_view>
#include <utility>

#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/panel/PanelBusObjects.h"

namespace platform::host::panel {

struct WatcherRegistration::Round {
    dbus::BusConnections& bus;
    std::string name;
    int tries = 0;
};

namespace {

constexpr const char* kWatcher = PanelBusObjects::kWatcher;
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";

using Round = WatcherRegistration::Round;

// What the watcher says of the item and its panels.
struct Listing {
    bool answered = false;
    bool listed = false;
    bool hostRegistered = false;
};

// Watchers list an item by the name it registered or by its connection's
// unique name, each alone or followed by the item's path ("/…" or "@/…").
bool namesItem(std::string_view entry, std::string_view name) {
    if (name.empty() || !entry.starts_with(name)) return false;
    const std::string_view rest = entry.substr(name.size());
    return rest.empty() || rest.starts_with('/') || rest.starts_with("@/");
}

Listing readListing(const dbus::Reply& reply, const std::string& name) {
    Listing listing;
    sd_bus_message* m = reply.message.get();
    if (!reply || sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return listing;
    const char* unique = nullptr;
    sd_bus_get_unique_name(sd_bus_message_get_bus(m), &unique);
    listing.answered = true;
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* property = nullptr;
        if (sd_bus_message_read(m, "s", &property) < 0) return {};
        const std::string_view key = property;
        if (key == "RegisteredStatusNotifierItems" && sd_bus_message_enter_container(m, 'v', "as") > 0) {
            const char* entry = nullptr;
            if (sd_bus_message_enter_container(m, 'a', "s") < 0) return {};
            while (sd_bus_message_read(m, "s", &entry) > 0) {
                listing.listed = listing.listed || namesItem(entry, name) || (unique && namesItem(entry, unique));
            }
            if (sd_bus_message_exit_container(m) < 0 || sd_bus_message_exit_container(m) < 0) return {};
        } else if (key == "IsStatusNotifierHostRegistered" && sd_bus_message_enter_container(m, 'v', "b") > 0) {
            int registered = 0;
            if (sd_bus_message_read(m, "b", &registered) < 0 || sd_bus_message_exit_container(m) < 0) return {};
            listing.hostRegistered = registered != 0;
        } else if (sd_bus_message_skip(m, "v") < 0) {
            return {};
        }
        if (sd_bus_message_exit_container(m) < 0) return {};
    }
    return listing;
}

void sayNoPanel(Log& log) {
    log.writeOnce("panel.watcher",
                  "No panel shows status items now: Korvane's icon appears when one starts; "
                  "meanwhile starting Korvane again opens its Preferences window");
}

void attempt(const std::weak_ptr<Round>& weak);

void confirm(const std::weak_ptr<Round>& weak) {
    const auto round = weak.lock();
    if (!round) return;
    round->bus.send<Listing>(
        dbus::BusKind::Session,
        {kWatcher, kWatcherPath, "org.freedesktop.DBus.Properties", "GetAll",
         [](sd_bus_message* call) { return sd_bus_message_append(call, "s", kWatcher); }},
        [name = round->name](const dbus::Reply& reply) { return readListing(reply, name); },
        [weak](Listing listing) {
            const auto round = weak.lock();
            if (!round) return;
            Log& log = round->bus.log();
            if (listing.answered && !listing.hostRegistered) sayNoPanel(log);
            if (listing.listed) {
                if (round->tries > 1) {
                    log.write(format("The panel listed Korvane's icon only after it was registered %i times",
                                     {round->tries}));
                }
                return;
            }
            if (round->tries < WatcherRegistration::kAttempts) {
                attempt(weak);
                return;
            }
            log.write(format("The panel still does not list Korvane's icon after %i registrations; it is "
                             "registered again when a panel starts",
                             {round->tries}));
        });
}

void attempt(const std::weak_ptr<Round>& weak) {
    const auto round = weak.lock();
    if (!round) return;
    ++round->tries;
    round->bus.send<std::string>(
        dbus::BusKind::Session,
        {kWatcher, kWatcherPath, kWatcher, "RegisterStatusNotifierItem",
         [name = round->name](sd_bus_message* call) { return sd_bus_message_append(call, "s", name.c_str()); }},
        [](const dbus::Reply& reply) { return reply ? std::string() : reply.error; },
        [weak](const std::string& error) {
            const auto round = weak.lock();
            if (!round) return;
            // No watcher at all: the next one to start is told of the item.
            if (error == "org.freedesktop.DBus.Error.ServiceUnknown" ||
                error == "org.freedesktop.DBus.Error.NameHasNoOwner") {
                sayNoPanel(round->bus.log());
                return;
            }
            round->bus.mainLoop().performAfterDelay(
                WatcherRegistration::kPause, [weak] { confirm(weak); }, RunLoopModes::Common);
        });
}

}  // namespace

WatcherRegistration::WatcherRegistration(dbus::BusConnections& bus) : bus_(bus) {}

WatcherRegistration::~WatcherRegistration() = default;

void WatcherRegistration::start(const std::string& name) {
    round_ = std::make_shared<Round>(Round{bus_, name});
    attempt(round_);
}

}  // namespace platform::host::panel
