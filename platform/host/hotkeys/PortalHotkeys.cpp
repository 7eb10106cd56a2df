/*
 * Binds shortcuts through the desktop portal's global shortcuts interface on the session bus. make
 * checks the interface's version, creates the shared State, and subscribes it to Activated signals
 * and to changes of the portal's bus name. listen stores the wanted shortcuts and calls restart,
 * which closes any current session and sends CreateSession; its answer records the session handle,
 * follows the session's end and sends BindShortcuts. Answers, refusals and presses are posted to
 * the main loop and reach the callbacks only through a weak pointer, so nothing is delivered once
 * the owning PortalHotkeys is destroyed.
 */
#include "platform/host/hotkeys/PortalHotkeys.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/dbus/DesktopPortal.h"
#include "platform/host/dbus/PortalBackEnds.h"
#include "platform/host/dbus/PortalRequests.h"
#include "platform/host/dbus/PropertyReads.h"
#include "platform/host/hotkeys/ShortcutKeys.h"

namespace platform::host {

namespace {

constexpr const char* kShortcuts = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kSession = "org.freedesktop.portal.Session";
constexpr const char* kBackEndShortcuts = "org.freedesktop.impl.portal.GlobalShortcuts";
// Ids are this prefix and the shortcut's index in bound: the third shortcut is "shortcut-2", which
// is how activated and reportRefused map ids back to shortcuts.
constexpr const char* kIdPrefix = "shortcut-";

// The ids of the shortcuts a BindShortcuts answer says are bound; nullopt
// for an answer that does not list them.
std::optional<std::set<std::string>> boundIds(sd_bus_message* results) {
    // Only a "shortcuts" result of exactly this signature is parsed; a missing key or any other
    // type counts as an answer that does not list the bound shortcuts.
    const char* contents = dbus::findPortalResult(results, "shortcuts");
    if (!contents || std::strcmp(contents, "a(sa{sv})") != 0) return std::nullopt;
    if (sd_bus_message_enter_container(results, 'v', contents) < 0 ||
        sd_bus_message_enter_container(results, 'a', "(sa{sv})") < 0) {
        return std::nullopt;
    }
    std::set<std::string> ids;
    // Reads each (id, options) record and skips the options; one malformed record makes the whole
    // answer count as unlisted rather than partly read.
    while (sd_bus_message_enter_container(results, 'r', "sa{sv}") > 0) {
        const char* id = nullptr;
        if (sd_bus_message_read(results, "s", &id) < 0 || sd_bus_message_skip(results, "a{sv}") < 0 ||
            sd_bus_message_exit_container(results) < 0) {
            return std::nullopt;
        }
        if (id) ids.insert(id);
    }
    return ids;
}

}  // namespace

// The portal session and its requests in flight.
struct PortalHotkeys::State {
    dbus::BusConnections& bus;
    // Weak, so posted work finds nothing once the PortalHotkeys holding the callbacks is gone.
    std::weak_ptr<Callbacks> callbacks;
    std::shared_ptr<dbus::PortalRequests> requests;
    std::vector<ui::Shortcut> wanted;  // what the next session binds
    std::vector<ui::Shortcut> bound;   // what the session's ids stand for
    std::string session;
    unsigned tokens = 0;
    bool declined = false;  // the desktop will not bind our shortcuts: asking again only shows its dialogs again
    bool waitingForPortal = false;  // the portal stopped while it held our session
    std::shared_ptr<void> backEnds;  // followed while the session lives

    // Each request gets a fresh handle token, the counter after a fixed prefix: the first call
    // ends in "1", the next in "2", so no two requests of this object share one.
    std::string nextToken() { return "korvane" + std::to_string(++tokens); }

    void restart(const std::shared_ptr<State>& self) {
        // Close is sent only for a session that was opened; an empty handle means there is none.
        if (!session.empty()) bus.send(dbus::BusKind::Session, {dbus::kDesktopPortal, session, kSession, "Close", {}});
        // What the old session's requests answer belongs to a session nobody wants any more.
        requests->forgetAll();
        session.clear();
        bound.clear();
        // With nothing wanted (as in the destructor), or after a refusal, no new session is
        // opened, and declined is never reset.
        if (wanted.empty() || declined) return;
        const std::string token = nextToken();
        requests->request({dbus::kDesktopPortal, dbus::kDesktopPortalPath, kShortcuts, "CreateSession",
                           [token](sd_bus_message* call) {
                               // Two option entries carrying the same token: one for the request's
                               // handle, one for the session's handle.
                               return sd_bus_message_append(call, "a{sv}", 2, "handle_token", "s", token.c_str(),
                                                            "session_handle_token", "s", token.c_str());
                           }},
                          "The desktop portal did not open a session for the global shortcuts",
                          [weak = std::weak_ptr<State>(self)](std::uint32_t response, sd_bus_message* results) {
                              auto state = weak.lock();
                              if (!state) return;
                              const auto handle = dbus::portalResultText(results, "session_handle");
                              // A nonzero response, or an answer without a session handle, is a
                              // refusal; decline then keeps every later restart from asking again.
                              if (response != 0 || !handle) {
                                  state->decline(
                                      "The desktop portal refused a session for the global shortcuts, the hotkeys do nothing");
                                  return;
                              }
                              // Binding waits for this answer because the BindShortcuts message
                              // carries the session handle.
                              state->session = *handle;
                              state->followSession(state);
                              state->bind(state);
                          });
    }

    // The session ends when the desktop closes it, when its back end stops
    // (the portal says nothing then) and with the portal itself: the
    // shortcuts are bound again in a new one.
    void followSession(const std::shared_ptr<State>& self) {
        bus.subscribe(dbus::BusKind::Session, dbus::kDesktopPortal, session, kSession, "Closed",
                      [weak = std::weak_ptr<State>(self), closed = session](sd_bus_message*) {
                          const auto state = weak.lock();
                          if (state && state->session == closed) state->lost(state, "the desktop closed it");
                      });
        backEnds = dbus::followPortalBackEnds(bus, kBackEndShortcuts,
                                              [weak = std::weak_ptr<State>(self)](const std::string& name) {
                                                  const auto state = weak.lock();
                                                  // Only a live session is restarted; a back end
                                                  // stopping between sessions changes nothing.
                                                  if (state && !state->session.empty()) {
                                                      state->lost(state, "the portal's back end " + name + " stopped");
                                                  }
                                              });
    }

    void lost(const std::shared_ptr<State>& self, const std::string& why) {
        bus.log().write("The global shortcuts' session ended (" + why + "); they are bound again in a new one");
        restart(self);
    }

    // The portal's name changed hands: its sessions went with the old owner.
    void portalChanged(const std::shared_ptr<State>& self, bool left, bool arrived) {
        // Only a held session is affected. If the old owner left and a new one arrived in the same
        // change, the session is rebuilt at once; if the name only lost its owner,
        // waitingForPortal is set and rebuilding waits for the next owner.
        if (left && !session.empty()) {
            session.clear();
            bound.clear();
            requests->forgetAll();
            waitingForPortal = !arrived;
            if (arrived) lost(self, "the desktop portal restarted");
        } else if (arrived && std::exchange(waitingForPortal, false)) {
            lost(self, "the desktop portal stopped");
        }
    }

    void bind(const std::shared_ptr<State>& self) {
        const std::string token = nextToken();
        // The ids sent are indices into this copy, so presses and refusals keep mapping to the
        // shortcuts of this bind even after wanted changes, until a restart clears it.
        bound = wanted;
        requests->request({dbus::kDesktopPortal, dbus::kDesktopPortalPath, kShortcuts, "BindShortcuts",
                           [session = session, wanted = wanted, token](sd_bus_message* call) {
                               int made = sd_bus_message_append(call, "o", session.c_str());
                               if (made >= 0) made = sd_bus_message_open_container(call, 'a', "(sa{sv})");
                               for (size_t i = 0; made >= 0 && i < wanted.size(); ++i) {
                                   const std::string id = kIdPrefix + std::to_string(i);
                                   // The description is a fixed name before the readable text; the
                                   // trigger is empty where the key has no symbol.
                                   const std::string description = "Korvane: " + describeShortcut(wanted[i]);
                                   const std::string trigger = shortcutTrigger(wanted[i]);
                                   made = sd_bus_message_open_container(call, 'r', "sa{sv}");
                                   if (made >= 0) made = sd_bus_message_append(call, "s", id.c_str());
                                   if (made >= 0) {
                                       made = sd_bus_message_append(call, "a{sv}", 2, "description", "s",
                                                                    description.c_str(), "preferred_trigger", "s",
                                                                    trigger.c_str());
                                   }
                                   if (made >= 0) made = sd_bus_message_close_container(call);
                               }
                               if (made >= 0) made = sd_bus_message_close_container(call);
                               if (made >= 0) {
                                   // An empty parent window string, then the options holding the
                                   // handle token.
                                   made = sd_bus_message_append(call, "sa{sv}", "", 1, "handle_token", "s", token.c_str());
                               }
                               return made;
                           }},
                          "The desktop portal did not bind the global shortcuts",
                          [weak = std::weak_ptr<State>(self)](std::uint32_t response, sd_bus_message* results) {
                              auto state = weak.lock();
                              if (!state) return;
                              // A desktop may answer that it bound nothing (one that
                              // binds only for programs it can name) rather than refuse.
                              const auto ids = boundIds(results);
                              // Accepted when the answer lists at least one bound id, or, where it
                              // lists nothing at all, when something was asked. Example: three
                              // asked and ids {shortcut-0, shortcut-2} is accepted with the second
                              // reported refused; an empty list declines.
                              if (response == 0 && (ids ? !ids->empty() : !state->bound.empty())) {
                                  state->reportRefused(ids);
                                  state->tell(true);
                                  return;
                              }
                              // Cleared so that no later Activated signal maps to a shortcut of
                              // the refused bind.
                              state->bound.clear();
                              state->decline("The desktop did not accept the global shortcuts, the hotkeys do nothing");
                          });
    }

    void decline(const char* why) {
        declined = true;
        bus.log().write(why);
        // With nullopt the refused list is empty, yet it is still posted, before answered(false).
        reportRefused(std::nullopt);
        tell(false);
    }

    // Those asked for that the answer does not list as bound; none where it lists nothing.
    void reportRefused(const std::optional<std::set<std::string>>& ids) {
        std::vector<ui::RefusedShortcut> refused;
        // Example: bound of three and ids {shortcut-1} logs and reports bound[0] and bound[2] as
        // NotAccepted.
        for (size_t i = 0; ids && i < bound.size(); ++i) {
            if (ids->count(kIdPrefix + std::to_string(i)) == 0) {
                bus.log().write("The desktop did not accept the shortcut " + describeShortcut(bound[i]) +
                                ", it does nothing");
                refused.push_back({bound[i], ui::ShortcutRefusal::NotAccepted});
            }
        }
        // Posted even when empty; it runs later on the main loop, where callbacks.lock() fails
        // once the owner is gone.
        bus.mainLoop().post([callbacks = callbacks, refused = std::move(refused)] {
            if (auto alive = callbacks.lock(); alive && alive->refused) alive->refused(refused);
        });
    }

    void tell(bool bound) {
        bus.mainLoop().post([callbacks = callbacks, bound] {
            if (auto alive = callbacks.lock()) alive->answered(bound);
        });
    }

    void activated(sd_bus_message* signal) {
        const char* from = nullptr;
        const char* id = nullptr;
        // The subscription covers the portal's path for every session, so a signal for another
        // session, or one that cannot be read, is dropped.
        if (sd_bus_message_read(signal, "os", &from, &id) < 0 || !from || !id || session != from) return;
        const std::string name = id;
        if (name.rfind(kIdPrefix, 0) != 0) return;
        // Parses the digits after the prefix: "shortcut-1" gives index 1; an index past bound, as
        // after bound was cleared, is ignored.
        const size_t index = std::strtoul(name.c_str() + std::strlen(kIdPrefix), nullptr, 10);
        if (index >= bound.size()) return;
        bus.mainLoop().post([callbacks = callbacks, shortcut = bound[index]] {
            if (auto alive = callbacks.lock(); alive && alive->pressed) alive->pressed(shortcut);
        });
    }
};

std::unique_ptr<PortalHotkeys> PortalHotkeys::make(dbus::BusConnections& bus, Callbacks callbacks) {
    // A missing or unreadable version, or zero, means the portal has no global shortcuts and no
    // object is made.
    const auto version = bus.call<std::uint32_t>(dbus::BusKind::Session, [](sd_bus* connection) {
        return dbus::readUInt32Property(connection, dbus::kDesktopPortal, dbus::kDesktopPortalPath, kShortcuts,
                                        "version");
    });
    if (!version || *version == 0) return nullptr;
    // The callbacks are shared so that the returned object holds the strong reference while State
    // and posted tasks hold weak ones.
    auto shared = std::make_shared<Callbacks>(std::move(callbacks));
    auto state = std::make_shared<State>(
        State{bus, shared, dbus::PortalRequests::follow(bus), {}, {}, {}, 0, false, false, {}});
    bus.subscribe(dbus::BusKind::Session, dbus::kDesktopPortal, dbus::kDesktopPortalPath, kShortcuts, "Activated",
                  [state](sd_bus_message* signal) { state->activated(signal); });
    bus.watchNameOwner(dbus::BusKind::Session, dbus::kDesktopPortal,
                       [&bus, weak = std::weak_ptr<State>(state)](sd_bus_message* signal) {
                           const char *name = nullptr, *before = nullptr, *after = nullptr;
                           // The name owner signal carries the name, the old owner and the new
                           // owner; an empty owner string means none, so left is a non-empty old
                           // owner and arrived a non-empty new one.
                           if (sd_bus_message_read(signal, "sss", &name, &before, &after) < 0 || !before || !after) {
                               return;
                           }
                           // The change is handled on the main loop.
                           bus.mainLoop().post([weak, left = *before != '\0', arrived = *after != '\0'] {
                               if (const auto state = weak.lock()) state->portalChanged(state, left, arrived);
                           });
                       });
    return std::unique_ptr<PortalHotkeys>(new PortalHotkeys(std::move(state), std::move(shared)));
}

PortalHotkeys::~PortalHotkeys() {
    // Emptying wanted makes restart close the session and forget pending answers without opening a
    // new one.
    state_->wanted.clear();
    state_->restart(state_);
}

void PortalHotkeys::listen(const std::vector<ui::Shortcut>& shortcuts) {
    // Every call closes and reopens the session, even for an unchanged list.
    state_->wanted = shortcuts;
    state_->restart(state_);
}

}  // namespace platform::host
