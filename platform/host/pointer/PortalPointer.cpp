/*
 * Drives a remote desktop session of the desktop portal through asynchronous requests:
 * CreateSession, then SelectDevices for a pointer (with a kept restore token where the portal
 * persists), then Start, each step run from the answer to the one before. The shared State holds
 * the session, and every callback captures it weakly, so answers that arrive after the
 * PortalPointer is gone do nothing. end marks the session over once and reports why; a back end
 * stopping after the person allowed the session reports lost instead. Moves go out as relative
 * motions from a position kept here.
 */
#include "platform/host/pointer/PortalPointer.h"

#include <cmath>
#include <cstdint>

#include "platform/foundation/Log.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/dbus/DesktopPortal.h"
#include "platform/host/dbus/PortalBackEnds.h"
#include "platform/host/dbus/PortalRequests.h"
#include "platform/host/dbus/PropertyReads.h"
#include "platform/host/pointer/KeptPointerPermission.h"

namespace platform::host {

namespace {

constexpr const char* kRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
constexpr const char* kPortalSession = "org.freedesktop.portal.Session";
constexpr const char* kBackEndRemoteDesktop = "org.freedesktop.impl.portal.RemoteDesktop";
// Both the bit tested in AvailableDeviceTypes and the types asked for in SelectDevices.
constexpr std::uint32_t kPointerDevice = 2;
// Kept until the person revokes it (the portal's persist mode 2), from the portal's version 2 on.
constexpr std::uint32_t kPersistUntilRevoked = 2;
constexpr std::uint32_t kFirstPersistingVersion = 2;
// Reads of AvailableDeviceTypes tried when the portal has no owner yet; one read when it has.
constexpr int kStartingPortalReads = 4;
// Numbers the sessions of this process: a request's handle names its token, and two must not meet.
unsigned portalPointerSessions = 0;

// Nullopt when the read fails; callers take that as version 0 or as no pointer offered.
std::optional<std::uint32_t> remoteDesktopProperty(dbus::BusConnections& bus, const char* name) {
    return bus.call<std::uint32_t>(dbus::BusKind::Session, [name](sd_bus* connection) {
        return dbus::readUInt32Property(connection, dbus::kDesktopPortal, dbus::kDesktopPortalPath, kRemoteDesktop,
                                        name);
    });
}

}  // namespace

// The fields are filled by position in start, so their order must match the initializer there.
struct PortalPointer::State {
    dbus::BusConnections& bus;
    std::shared_ptr<dbus::PortalRequests> requests;
    std::filesystem::path tokenFile;
    // Set from keepsPermission at start; decides whether persist_mode is sent and whether a kept
    // token is read.
    bool persists = false;
    Ended ended;  // cleared when the pointer is let go
    Lost lost;
    // "korvane_pointer" and the session's number; SelectDevices and Start add "_devices" and
    // "_start", so each request's handle differs.
    std::string token;  // this session's, for its requests' handles
    std::string session;
    // True from the person's yes until the end or the back end's loss; moveTo sends nothing while
    // false.
    bool started = false;
    bool over = false;
    // Keeps a second report of the same back end stopping from calling lost again.
    bool backEndGone = false;
    std::shared_ptr<void> backEnds;  // followed while the session lives
    // Kept in doubles, the last point sent, the screen's centre before the first.
    std::pair<double, double> position;

    // over is set before ended runs, so an end reached again from inside the callback returns at
    // once.
    void end(const std::string& why) {
        if (over) return;
        over = true;
        started = false;
        requests->forgetAll();
        if (ended) ended(why);
    }

    // The session's next step once the portal granted the last: the session's
    // devices chosen, then the session started.
    void createSession(const std::shared_ptr<State>& self) {
        // The same token names both the request and the session handle.
        requests->request({dbus::kDesktopPortal, dbus::kDesktopPortalPath, kRemoteDesktop, "CreateSession",
                           [token = token](sd_bus_message* call) {
                               return sd_bus_message_append(call, "a{sv}", 2, "handle_token", "s", token.c_str(),
                                                            "session_handle_token", "s", token.c_str());
                           }},
                          "The desktop portal did not open a remote desktop session for the pointer",
                          [weak = std::weak_ptr<State>(self)](std::uint32_t response, sd_bus_message* results) {
                              auto state = weak.lock();
                              if (!state) return;
                              const auto handle = dbus::portalResultText(results, "session_handle");
                              // Any response but 0, or a result without session_handle, ends the
                              // session.
                              if (response != 0 || !handle) return state->end("the desktop refused its session");
                              state->session = *handle;
                              // Closing and the back end are followed before the devices are asked
                              // for, so a close during the dialog still ends the session.
                              state->followClosing(state);
                              state->followBackEnd(state);
                              state->selectPointer(state);
                          },
                          unanswered(self));
    }

    // A request the portal did not take (none runs, or none can be started)
    // ends the session as a no would: nothing waits on it for ever.
    static std::function<void()> unanswered(const std::shared_ptr<State>& self) {
        return [weak = std::weak_ptr<State>(self)] {
            if (auto state = weak.lock()) state->end("the desktop portal did not answer");
        };
    }

    void followClosing(const std::shared_ptr<State>& self) {
        bus.subscribe(dbus::BusKind::Session, dbus::kDesktopPortal, session, kPortalSession, "Closed",
                      [weak = std::weak_ptr<State>(self)](sd_bus_message*) {
                          if (auto state = weak.lock()) state->end("the desktop closed its session");
                      });
    }

    // The session lives in the desktop's back end, which may stop on its own (a crash, a restart).
    void followBackEnd(const std::shared_ptr<State>& self) {
        backEnds = dbus::followPortalBackEnds(
            bus, kBackEndRemoteDesktop, [weak = std::weak_ptr<State>(self)](const std::string& name) {
                const auto state = weak.lock();
                if (!state || state->over || state->backEndGone) return;
                state->bus.log().write("The desktop portal's back end " + name +
                                       " stopped, and the pointer's remote desktop session with it");
                // A session that never moved anything ends as a refusal would: a back end that
                // cannot keep one is not asked again and again.
                if (!state->started || !state->lost) return state->end("its back end stopped");
                // The portal's own session stays until closed, when this pointer is let go.
                state->backEndGone = true;
                // moveTo now returns false; over stays false, so the destructor still sends Close
                // for the session.
                state->started = false;
                state->requests->forgetAll();
                state->lost();
            });
    }

    void selectPointer(const std::shared_ptr<State>& self) {
        // Empty unless the portal persists and a file is given; an empty restore leaves
        // restore_token out of the call.
        const std::string restore =
            persists && !tokenFile.empty() ? readKeptPointerPermission(tokenFile, bus.log()).value_or("") : "";
        requests->request(
            {dbus::kDesktopPortal, dbus::kDesktopPortalPath, kRemoteDesktop, "SelectDevices",
             [session = session, persists = persists, handle = token + "_devices", restore](sd_bus_message* call) {
                 // Each append runs only while the ones before succeeded; the first negative
                 // result is returned as it is.
                 int made = sd_bus_message_append(call, "o", session.c_str());
                 if (made >= 0) made = sd_bus_message_open_container(call, 'a', "{sv}");
                 if (made >= 0) made = sd_bus_message_append(call, "{sv}", "handle_token", "s", handle.c_str());
                 if (made >= 0) made = sd_bus_message_append(call, "{sv}", "types", "u", kPointerDevice);
                 if (made >= 0 && persists) {
                     made = sd_bus_message_append(call, "{sv}", "persist_mode", "u", kPersistUntilRevoked);
                 }
                 if (made >= 0 && !restore.empty()) {
                     made = sd_bus_message_append(call, "{sv}", "restore_token", "s", restore.c_str());
                 }
                 if (made >= 0) made = sd_bus_message_close_container(call);
                 return made;
             }},
            "The desktop portal did not give the remote desktop session a pointer",
            [weak = std::weak_ptr<State>(self)](std::uint32_t response, sd_bus_message*) {
                auto state = weak.lock();
                if (!state) return;
                if (response != 0) return state->end("the desktop refused it a pointer");
                state->start(state);
            },
            unanswered(self));
    }

    void start(const std::shared_ptr<State>& self) {
        // Start is what shows the desktop's dialog: its answer waits on the person.
        bus.log().write("The desktop asks the person to allow Korvane to move the pointer; the cursor mover moves "
                        "nothing until they do");
        requests->request({dbus::kDesktopPortal, dbus::kDesktopPortalPath, kRemoteDesktop, "Start",
                           [session = session, handle = token + "_start"](sd_bus_message* call) {
                               // The session, an empty parent window string, and a single option,
                               // the handle token.
                               return sd_bus_message_append(call, "osa{sv}", session.c_str(), "", 1, "handle_token",
                                                            "s", handle.c_str());
                           }},
                          "The desktop portal did not start the remote desktop session",
                          [weak = std::weak_ptr<State>(self)](std::uint32_t response, sd_bus_message* results) {
                              auto state = weak.lock();
                              if (!state) return;
                              if (response != 0) return state->end("the person did not allow it");
                              // started is set before the token is kept, so moves work even when
                              // writing the file fails.
                              state->started = true;
                              // A token comes only when the portal keeps the permission; without
                              // one the log says the person is asked again next launch.
                              const auto token = dbus::portalResultText(results, "restore_token");
                              if (token) state->keepToken(*token);
                              state->bus.log().write(
                                  token ? "The desktop allows Korvane to move the pointer, and keeps the permission"
                                        : "The desktop allows Korvane to move the pointer until Korvane quits; it "
                                          "asks again at the next launch");
                          },
                          unanswered(self));
    }

    void keepToken(const std::string& token) {
        if (!tokenFile.empty()) keepPointerPermission(tokenFile, token, bus.log());
    }
};

// Version 1 gives true; version 2 with the file present gives false. An error while checking
// counts as no file, so it answers true.
bool PortalPointer::asksThePerson(dbus::BusConnections& bus, const std::filesystem::path& tokenFile) {
    if (!keepsPermission(bus)) return true;
    std::error_code error;
    return tokenFile.empty() || !std::filesystem::exists(tokenFile, error);
}

bool PortalPointer::keepsPermission(dbus::BusConnections& bus) {
    // A failed version read counts as 0, so nothing is kept.
    return remoteDesktopProperty(bus, "version").value_or(0) >= kFirstPersistingVersion;
}

bool PortalPointer::offered(dbus::BusConnections& bus) {
    // A portal that does not run yet is started by the first call, and may
    // take longer to answer than a call waits.
    const int tries = dbus::hasOwner(bus, dbus::BusKind::Session, dbus::kDesktopPortal) ? 1 : kStartingPortalReads;
    // Only a failed read is tried again; the first read that answers decides, so with no owner up
    // to four reads are made.
    for (int read = 0; read < tries; ++read) {
        if (const auto devices = remoteDesktopProperty(bus, "AvailableDeviceTypes")) {
            return (*devices & kPointerDevice) != 0;
        }
    }
    return false;
}

std::unique_ptr<PortalPointer> PortalPointer::start(dbus::BusConnections& bus, std::pair<int, int> centre,
                                                    std::filesystem::path tokenFile, Ended ended, Lost lost) {
    // The counter is raised first, so the first session's token is "korvane_pointer1"; the centre
    // becomes the starting position in doubles.
    auto state = std::make_shared<State>(State{bus, dbus::PortalRequests::follow(bus), std::move(tokenFile),
                                               keepsPermission(bus), std::move(ended), std::move(lost),
                                               "korvane_pointer" + std::to_string(++portalPointerSessions), {}, false,
                                               false, false, {}, {centre.first, centre.second}});
    // Needs the shared_ptr itself so the callbacks can hold weak references to it.
    state->createSession(state);
    return std::unique_ptr<PortalPointer>(new PortalPointer(std::move(state)));
}

void PortalPointer::portalLeft() {
    // What the session was lived in the portal that left: nothing to close, nothing to tell.
    state_->ended = nullptr;
    state_->lost = nullptr;
    state_->end({});
}

PortalPointer::~PortalPointer() {
    // Cleared first, so no callback reaches the owner while the object is going away.
    state_->ended = nullptr;
    state_->lost = nullptr;
    state_->requests->forgetAll();
    // Close goes only to a session the portal made that has not already ended.
    if (!state_->session.empty() && !state_->over) {
        state_->bus.send(dbus::BusKind::Session, {dbus::kDesktopPortal, state_->session, kPortalSession, "Close", {}});
    }
}

bool PortalPointer::moveTo(int x, int y) {
    State& state = *state_;
    // The session's start is never known before the person answers, so early moves return false,
    // not queued.
    if (!state.started) return false;
    const double dx = x - state.position.first;
    const double dy = y - state.position.second;
    // From (960, 540), moveTo(970, 530) sends dx 10 and dy -10; true means sent, not that the
    // compositor moved.
    state.bus.send(dbus::BusKind::Session,
                   {dbus::kDesktopPortal, dbus::kDesktopPortalPath, kRemoteDesktop, "NotifyPointerMotion",
                    [session = state.session, dx, dy](sd_bus_message* call) {
                        return sd_bus_message_append(call, "oa{sv}dd", session.c_str(), 0, dx, dy);
                    }});
    state.position = {x, y};
    return true;
}

std::optional<std::pair<int, int>> PortalPointer::position() const {
    // Always a value: the last point sent, not the compositor's own pointer.
    return std::pair{static_cast<int>(std::lround(state_->position.first)),
                     static_cast<int>(std::lround(state_->position.second))};
}

}  // namespace platform::host
