/*
 * Keeps whether any logind session of the current user is remote. A read lists the sessions, keeps
 * those with this process's uid, then asks each one's Remote property and folds the answers into
 * known. It logs only changes and the first failure in a row. Reads go through rereadOnChange and
 * start at construction, on SessionNew and SessionRemoved, when logind's name returns, and on
 * askAgain. Callbacks hold State weakly, so answers after destruction are dropped.
 */
#include "platform/host/logind/RemoteSessions.h"

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/AnswerGathering.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/dbus/NameReturnWatch.h"
#include "platform/host/dbus/PropertyReads.h"
#include "platform/host/dbus/RereadOnChange.h"
#include "platform/host/logind/Logind.h"

namespace platform::host {

namespace {

using Sessions = std::optional<std::vector<std::string>>;

// This user's sessions, nullopt when logind did not list them.
Sessions usersSessions(const dbus::Reply& reply) {
    // A failed or unreadable listing gives nullopt, which read treats as a failure rather than as
    // no sessions.
    if (!reply) return std::nullopt;
    sd_bus_message* message = reply.message.get();
    if (sd_bus_message_enter_container(message, 'a', "(susso)") < 0) return std::nullopt;
    std::vector<std::string> ours;
    const char *id, *user, *seat, *path;
    std::uint32_t uid;
    // Each entry is (id, uid, user, seat, object path); only paths of sessions with the process's
    // real uid are kept.
    while (sd_bus_message_read(message, "(susso)", &id, &uid, &user, &seat, &path) > 0) {
        if (uid == ::getuid()) ours.emplace_back(path);
    }
    return ours;
}

}  // namespace

struct RemoteSessions::State : std::enable_shared_from_this<State> {
    explicit State(dbus::BusConnections& bus) : bus(bus) {}

    dbus::BusConnections& bus;
    std::optional<bool> known;
    bool failureSaid = false;
    // ask is the rereadOnChange wrapper built in the constructor; every read goes through it.
    std::function<void()> ask;

    // The user's sessions, then each one's Remote property; done once all answered.
    void read(std::function<void()> done) {
        dbus::MethodCall list{logind::kService, logind::kPath, logind::kManager, "ListSessions", {}};
        // With no time-out, a slow logind is waited for instead of being counted as a failure.
        list.wait = dbus::AnswerWait::UntilAnswered;
        bus.send<Sessions>(dbus::BusKind::System, std::move(list), usersSessions,
                           [weak = weak_from_this(), done](Sessions ours) {
                               const auto self = weak.lock();
                               if (!self) return;
                               if (!ours) {
                                   self->failed();
                                   // done runs on failure too, so the rereading wrapper learns
                                   // that this read ended.
                                   done();
                                   return;
                               }
                               self->readEach(*ours, done);
                           });
    }

    void readEach(const std::vector<std::string>& sessions, const std::function<void()>& done) {
        // found is shared by every property answer and by the gathering callback.
        auto found = std::make_shared<bool>(false);
        dbus::AnswerGathering answers([weak = weak_from_this(), found, done](bool allAnswered) {
            if (const auto self = weak.lock()) {
                // One remote session is enough; a no needs every answer.
                if (*found || allAnswered) {
                    self->heard(*found);
                } else {
                    self->failed();
                }
            }
            done();
        });
        for (const auto& session : sessions) {
            auto get = dbus::propertyGet(logind::kService, session, logind::kSession, "Remote");
            get.wait = dbus::AnswerWait::UntilAnswered;
            // A session gone between the listing and the question is asked about again with its removal.
            bus.send<std::optional<bool>>(
                dbus::BusKind::System, std::move(get),
                [](const dbus::Reply& reply) { return dbus::getReplyBool(reply.message.get()); },
                [found, report = answers.expect()](std::optional<bool> remote) {
                    *found = *found || remote.value_or(false);
                    // A failed read reports an unanswered question, never a no.
                    report(remote.has_value());
                });
        }
        answers.finish();
    }

    void heard(bool remote) {
        // A first no is what every launch hears: said only as a change.
        if (known != remote && (known || remote)) {
            bus.log().write(remote ? "A login session of this user is remote: the screen lock and the screen saver's "
                                     "exception for remote connections hold back"
                                   : "No login session of this user is remote");
        }
        known = remote;
        // A success re-arms the failure message, so the next run of failures is logged once.
        failureSaid = false;
    }

    void failed() {
        // std::exchange returns the old flag, so only the first failure after a success or at
        // start is logged.
        if (std::exchange(failureSaid, true)) return;
        bus.log().write(known ? "logind did not list the login sessions; whether one of this user is remote stays as "
                                "it was last told"
                              : "logind did not list the login sessions; whether one of this user is remote stays "
                                "unknown until it does, and the screen lock waits for it");
    }
};

RemoteSessions::RemoteSessions(dbus::BusConnections& bus) : state_(std::make_shared<State>(bus)) {
    // The reader calls done when it finishes; if State is gone it finishes at once.
    state_->ask = dbus::rereadOnChange([weak = std::weak_ptr<State>(state_)](std::function<void()> done) {
        if (const auto state = weak.lock()) {
            state->read(std::move(done));
        } else {
            done();
        }
    });
    const auto askAgain = [weak = std::weak_ptr<State>(state_)] {
        if (const auto state = weak.lock()) state->ask();
    };
    RunLoop& loop = bus.mainLoop();
    for (const char* member : {"SessionNew", "SessionRemoved"}) {
        // Signal handlers only post askAgain to the main loop; the read itself runs there.
        bus.subscribe(dbus::BusKind::System, logind::kService, logind::kPath, logind::kManager, member,
                      [&loop, askAgain](sd_bus_message*) { loop.post(askAgain); });
    }
    logindReturns_ = dbus::followNameReturns(bus, dbus::BusKind::System, logind::kService, askAgain);
    // The first read starts here, so known fills as soon as logind answers.
    state_->ask();
}

RemoteSessions::~RemoteSessions() = default;

std::optional<bool> RemoteSessions::known() const { return state_->known; }

void RemoteSessions::askAgain() { state_->ask(); }

}  // namespace platform::host
