#include "platform/host/screensaver/DesktopScreenSaver.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/AnswerGathering.h"
#include "platform/host/dbus/BusCalls.h"

namespace platform::host {

namespace {

struct Candidate {
    const char* service;  // also the interface's name
    const char* path;
};
// In the order of preference.
constexpr std::array<Candidate, 2> kCandidates{{{"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"},
                                                {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"}}};
using Answers = std::array<bool, kCandidates.size()>;

dbus::MethodCall getActive(const Candidate& candidate) {
    return {candidate.service, candidate.path, candidate.service, "GetActive",
            [](sd_bus_message* call) { return sd_bus_message_set_auto_start(call, 0); }};
}

}  // namespace

struct DesktopScreenSaver::Probe {
    dbus::BusConnections& bus;
    NotificationCenter& distributed;
    Log& log;
    std::optional<std::size_t> answering;
    bool answeredOnce = false;
    Answers followed{};  // whose ActiveChanged is followed

    void ask(const std::weak_ptr<Probe>& weak) {
        auto answers = std::make_shared<Answers>();
        dbus::AnswerGathering gathering([weak, answers](bool) {
            if (auto probe = weak.lock()) probe->settle(*answers);
        });
        for (std::size_t i = 0; i < kCandidates.size(); ++i) {
            bus.send<bool>(dbus::BusKind::Session, getActive(kCandidates[i]),
                           [](const dbus::Reply& reply) { return static_cast<bool>(reply); },
                           [answers, i, done = gathering.expect()](bool answered) {
                               (*answers)[i] = answered;
                               done(answered);
                           });
        }
        gathering.finish();
    }

    // An answer of NotSupported counts as none.
    void settle(const Answers& answers) {
        const bool had = answering.has_value();
        answering.reset();
        for (std::size_t i = 0; i < answers.size() && !answering; ++i) {
            if (answers[i]) answering = i;
        }
        if (answering && !followed[*answering]) followed[*answering] = follow(kCandidates[*answering]);
        if (!answering && !answeredOnce) {
            log.writeOnce("system.screenSaver", "No screen saver answers on this desktop, it cannot be started");
        } else if (answering && !had && answeredOnce) {
            log.write("The desktop's screen saver answers now: " + std::string(kCandidates[*answering].service));
        }
        answeredOnce = true;
    }

    bool follow(const Candidate& candidate) {
        return bus.subscribe(dbus::BusKind::Session, "", candidate.path, candidate.service, "ActiveChanged",
                             [&loop = bus.mainLoop(), &distributed = distributed](sd_bus_message* signal) {
                                 int active = 0;
                                 if (sd_bus_message_read(signal, "b", &active) < 0) return;
                                 loop.post([&distributed, active] {
                                     distributed.post(std::string(active ? system::kScreenSaverDidStartNotification
                                                                         : system::kScreenSaverDidStopNotification));
                                 });
                             });
    }
};

DesktopScreenSaver::DesktopScreenSaver(dbus::BusConnections& bus, NotificationCenter& distributed, Log& log)
    : probe_(std::make_shared<Probe>(Probe{bus, distributed, log, std::nullopt, false, {}})) {
    const std::weak_ptr<Probe> weak = probe_;
    for (const Candidate& candidate : kCandidates) {
        bus.watchNameOwner(dbus::BusKind::Session, candidate.service, [weak](sd_bus_message*) {
            if (auto probe = weak.lock()) probe->ask(weak);
        });
    }
    probe_->ask(weak);
}

DesktopScreenSaver::~DesktopScreenSaver() = default;

bool DesktopScreenSaver::start() {
    if (!probe_->answering || !probe_->bus.connected(dbus::BusKind::Session)) return false;
    const Candidate& candidate = kCandidates[*probe_->answering];
    probe_->bus.send(dbus::BusKind::Session,
                     {candidate.service, candidate.path, candidate.service, "SetActive",
                      [](sd_bus_message* message) { return sd_bus_message_append(message, "b", 1); }});
    return true;
}

std::string DesktopScreenSaver::service() const {
    return probe_->answering ? kCandidates[*probe_->answering].service : "";
}

bool DesktopScreenSaver::answersNow() {
    Answers answers{};
    for (std::size_t i = 0; i < kCandidates.size(); ++i) {
        const dbus::MethodCall call = getActive(kCandidates[i]);
        answers[i] = probe_->bus.call<bool>(dbus::BusKind::Session, [&call](sd_bus* connection) {
                                   return std::optional<bool>(static_cast<bool>(dbus::callNow(connection, call)));
                               }).value_or(false);
    }
    probe_->settle(answers);
    return probe_->answering.has_value();
}

}  // namespace platform::host
