// The pointer moved through the desktop portal's remote desktop, in a Wayland
// session: the portal is played by a mock on the private session bus, and the
// person's answer to its dialog by the mock's answer to Start.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/SmallFiles.h"
#include "platform/host/pointer/HostPointer.h"
#include "platform/sim/SimPointer.h"
#include "tests/platform/host/ScopedVariable.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

using platform::graphics::Point;
using platform::host::HostPointer;
using platform::host::OwnPointerMoves;

// A Wayland session with no X display, and no device of the kernel's to fall back on.
struct WaylandWithoutX {
    ScopedVariable display{"DISPLAY", nullptr};
    ScopedVariable wayland{"WAYLAND_DISPLAY", "wayland-0"};
};

struct PortalPointerHost : HostOnBuses {
    static constexpr double kPortalReturnWait = 1.0;

    explicit PortalPointerHost(const char* portal = "portal-remote-desktop") : HostOnBuses({portal}) {}

    std::unique_ptr<HostPointer> launch() {
        auto pointer = std::make_unique<HostPointer>(
            *platform.log, [] { return std::pair{800, 600}; }, std::make_shared<OwnPointerMoves>(),
            platform::host::PointerRoutes{bus.get(), tokens.path() / "pointer-permission", {}, kPortalReturnWait});
        pointer->whenWithdrawn([this] { ++withdrawals; });
        return pointer;
    }
    // Posts moves until one goes out: the first once the person has allowed the session.
    bool moveWhenAllowed(HostPointer& pointer, Point to) {
        return runUntil([&] { return pointer.postMove(to); });
    }

    TemporaryFolder tokens;
    int withdrawals = 0;
};

TEST(PortalPointerTest, AnAllowedSessionMovesThePointerAndTheNextLaunchAsksWithItsToken) {
    WaylandWithoutX session;
    PortalPointerHost host;
    ASSERT_TRUE(host.buses.ready());
    auto pointer = host.launch();
    ASSERT_TRUE(pointer->canMovePointer(true)) << "the portal offers a pointer";
    ASSERT_TRUE(host.moveWhenAllowed(*pointer, Point{100, 100}));
    ASSERT_TRUE(pointer->postMove(Point{110, 95}));
    EXPECT_EQ(pointer->location(), (Point{110, 95}));

    const std::string first = host.run("remote_desktop_sessions()[0]").substr(3);
    EXPECT_EQ(host.run("wait_for(lambda: len(pointer_motions()) == 2) and pointer_motions()"),
              "OK [(" + first + ", -300.0, -200.0), (" + first + ", 10.0, -5.0)]")
        << "relative to the screen's centre, then to the last point";
    EXPECT_EQ(host.run("remote_desktop_selections()"), "OK [{'types': 2, 'persist_mode': 2}]");
    const auto token = platform::host::readTrimmed(host.tokens.path() / "pointer-permission");
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(std::filesystem::status(host.tokens.path() / "pointer-permission").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    pointer.reset();
    EXPECT_EQ(host.run("wait_for(lambda: session_closed(" + first + "))"), "OK True");
    auto again = host.launch();
    ASSERT_TRUE(host.moveWhenAllowed(*again, Point{400, 300}));
    EXPECT_EQ(host.run("remote_desktop_selections()[1]"),
              "OK {'types': 2, 'persist_mode': 2, 'restore_token': '" + *token + "'}")
        << "the permission given last time";
    EXPECT_EQ(host.withdrawals, 0);
}

// A portal that keeps no permission and whose Start waits for the person's
// answer to its dialog, as GNOME 43's: readied, the pointer asks at once,
// moves nothing while the dialog waits, moves once the person allows, and
// closes the session when let go.
TEST(PortalPointerTest, AReadiedPointerAsksAtOnceAndMovesOnceThePersonAllows) {
    WaylandWithoutX session;
    PortalPointerHost host("portal-remote-desktop-v1");
    ASSERT_TRUE(host.buses.ready());
    auto pointer = host.launch();
    ASSERT_TRUE(pointer->canMovePointer(true));
    EXPECT_EQ(host.run("len(calls('portal', 'CreateSession'))"), "OK 0") << "nothing asked before the mover is on";

    pointer->getReady();
    ASSERT_EQ(host.run("wait_for(lambda: len(calls('portal', 'Start')) == 1)"), "OK True");
    EXPECT_TRUE(host.platform.log->contains("The desktop asks the person to allow Korvane to move the pointer"));
    host.platform.runLoop->runFor(0.2);
    EXPECT_FALSE(pointer->postMove(Point{100, 100})) << "the dialog waits";
    EXPECT_EQ(host.run("pointer_motions()"), "OK []");

    ASSERT_EQ(host.run("person_answers_remote_desktop(0)"), "OK 1");
    ASSERT_TRUE(host.moveWhenAllowed(*pointer, Point{100, 100}));
    EXPECT_EQ(host.run("wait_for(lambda: len(pointer_motions()) == 1) and [m[1:] for m in pointer_motions()]"),
              "OK [(-300.0, -200.0)]");
    EXPECT_EQ(host.run("remote_desktop_selections()"), "OK [{'types': 2}]") << "no permission to keep";
    EXPECT_FALSE(std::filesystem::exists(host.tokens.path() / "pointer-permission"));
    EXPECT_TRUE(host.platform.log->contains("it asks again at the next launch"));
    pointer->getReady();
    EXPECT_EQ(host.run("len(calls('portal', 'CreateSession'))"), "OK 1") << "one question per session";

    // The mover switched off ends the session (and the desktop's sign that one runs).
    pointer->letGo();
    EXPECT_EQ(host.run("wait_for(lambda: session_closed(remote_desktop_sessions()[0]))"), "OK True");
    EXPECT_FALSE(pointer->postMove(Point{200, 200}));
    pointer->getReady();
    EXPECT_EQ(host.run("wait_for(lambda: len(calls('portal', 'Start')) == 2)"), "OK True")
        << "switched on again, asked again";
    EXPECT_EQ(host.withdrawals, 0);
}

// The person's no, and the desktop closing a session it had allowed: the
// pointer says so once, moves nothing more, and a new choice asks again.
TEST(PortalPointerTest, ARefusalOrAClosedSessionWithdrawsThePointerUntilChosenAgain) {
    WaylandWithoutX session;
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "closed by the desktop");
        PortalPointerHost host;
        ASSERT_TRUE(host.buses.ready());
        if (refused) {
            ASSERT_EQ(host.run("answer_remote_desktop_start(1)"), "OK None");
        }
        auto pointer = host.launch();
        ASSERT_TRUE(pointer->canMovePointer(true));
        pointer->postMove(Point{10, 10});  // asks; the answer comes later
        if (!refused) {
            ASSERT_TRUE(host.moveWhenAllowed(*pointer, Point{100, 100}));
            ASSERT_EQ(host.run("close_portal_session(remote_desktop_sessions()[0])"), "OK None");
        }
        ASSERT_TRUE(host.runUntil([&] { return host.withdrawals > 0; }));
        EXPECT_FALSE(pointer->postMove(Point{200, 200}));
        EXPECT_FALSE(pointer->canMovePointer(false)) << "nothing asks again unprompted";
        EXPECT_TRUE(host.platform.log->contains("The pointer can no longer be moved ("));
        EXPECT_TRUE(host.platform.log->contains("the cursor mover stays off"));
        EXPECT_EQ(host.withdrawals, 1);

        ASSERT_EQ(host.run("answer_remote_desktop_start(0)"), "OK None");
        ASSERT_TRUE(pointer->canMovePointer(true));
        EXPECT_TRUE(host.moveWhenAllowed(*pointer, Point{300, 300})) << "the person chose the mover again";
        EXPECT_EQ(host.run("len(calls('portal', 'CreateSession'))"), "OK 2");
    }
}

// The portal restarts while the mover holds a session (its name changes
// owner, at once or after a while without one): the session went with the old
// one, and no move is sent for it to the new one. A portal that takes the name
// again is asked for a new session; one that refuses it, or none coming back
// in time, withdraws the pointer once.
TEST(PortalPointerTest, APortalThatRestartsIsAskedAgainAndOneThatRefusesOrIsGoneWithdrawsThePointer) {
    WaylandWithoutX session;
    const struct {
        const char* name;
        const char* portal;  // what takes the name, in the mocks' process
        bool movesAgain;
    } cases[] = {
        {"restarted, allows", "replace_portal('portal-remote-desktop', 0)", true},
        {"stopped, then started again", "restart_portal('portal-remote-desktop', 0)", true},
        {"restarted, refuses", "replace_portal('portal-remote-desktop', 1)", false},
        {"restarted, takes no call", "replace_portal('portal-remote-desktop') and refuse_remote_desktop_sessions()",
         false},
        {"stopped", "stop('portal')", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PortalPointerHost host;
        ASSERT_TRUE(host.buses.ready());
        auto pointer = host.launch();
        ASSERT_TRUE(pointer->canMovePointer(true));
        pointer->getReady();
        ASSERT_TRUE(host.moveWhenAllowed(*pointer, Point{100, 100}));
        const std::string token = platform::host::readTrimmed(host.tokens.path() / "pointer-permission").value_or("");

        // The program's loop stands still meanwhile: the new portal is whole before it is heard of.
        ASSERT_EQ(host.buses.run(c.portal), "OK True");
        if (c.movesAgain) {
            ASSERT_EQ(host.run("wait_for(lambda: len(remote_desktop_sessions()) == 1)"), "OK True")
                << "the new portal was asked for a session";
            ASSERT_TRUE(host.moveWhenAllowed(*pointer, Point{300, 200}));
            EXPECT_EQ(host.run("set(m[0] for m in pointer_motions()) == set(remote_desktop_sessions())"), "OK True")
                << "every move names the new portal's session: " << host.run("pointer_motions()");
            EXPECT_EQ(host.run("remote_desktop_selections()[0]['restore_token']"), "OK '" + token + "'")
                << "the permission kept asks nothing again";
            EXPECT_TRUE(host.platform.log->contains("a new one is asked for"));
            EXPECT_EQ(host.withdrawals, 0);
        } else {
            host.platform.runLoop->runFor(0.3);
            EXPECT_FALSE(pointer->postMove(Point{300, 200})) << "no move for a session that is gone";
            ASSERT_TRUE(host.runUntil([&] { return host.withdrawals > 0; }));
            host.platform.runLoop->runFor(PortalPointerHost::kPortalReturnWait + 0.2);
            EXPECT_EQ(host.withdrawals, 1) << "said once";
            EXPECT_TRUE(host.platform.log->contains("the cursor mover stays off"));
        }
    }
}

// The portal hands the session to the desktop's back end, and says nothing
// when that one stops (the session went with it). The pointer follows the
// back ends that offer a remote desktop: one that restarts is asked, through
// the portal, for a new session, and one that makes none withdraws the
// pointer once; another back end coming and going changes nothing.
TEST(PortalPointerTest, TheBackEndStoppingUnderAnAllowedSessionAsksAgainOrWithdrawsThePointer) {
    WaylandWithoutX session;
    const struct {
        const char* name;
        const char* backEnd;  // what it does, in the mocks' process
        int sessions;         // asked for in all
        bool withdrawn;
    } cases[] = {
        {"the back end restarts", "restart('portal-back-end')", 2, false},
        {"the back end stops, none makes a session", "stop('portal-back-end') and refuse_remote_desktop_sessions()", 2,
         true},
        {"another back end restarts", "restart('portal-back-end-other')", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostOnBuses host({"portal-remote-desktop", "portal-back-end", "portal-back-end-other"});
        ASSERT_TRUE(host.buses.ready());
        TemporaryFolder tokens;
        int withdrawals = 0;
        HostPointer pointer(*host.platform.log, [] { return std::pair{800, 600}; },
                            std::make_shared<OwnPointerMoves>(),
                            platform::host::PointerRoutes{host.bus.get(), tokens.path() / "pointer-permission", {}});
        pointer.whenWithdrawn([&] { ++withdrawals; });
        ASSERT_TRUE(pointer.canMovePointer(true));
        pointer.getReady();
        ASSERT_TRUE(host.runUntil([&] { return pointer.postMove(Point{100, 100}); }));
        EXPECT_EQ(host.run("wait_for(lambda: any('org.freedesktop.impl.portal.desktop.mock' in rule for rule in "
                           "process_match_rules(" + std::to_string(::getpid()) + ")))"),
                  "OK True")
            << "the back end holding the session is followed";
        const std::string first = host.run("remote_desktop_sessions()[0]").substr(3);

        ASSERT_EQ(host.buses.run(c.backEnd), c.withdrawn ? "OK True" : "OK None");
        if (c.withdrawn) {
            ASSERT_TRUE(host.runUntil([&] { return withdrawals > 0; }));
            EXPECT_FALSE(pointer.postMove(Point{300, 200})) << "no move for a session that is gone";
            EXPECT_TRUE(host.platform.log->contains("the cursor mover stays off"));
        } else if (c.sessions > 1) {
            ASSERT_EQ(host.run("wait_for(lambda: len(remote_desktop_sessions()) == 2)"), "OK True")
                << "a new session asked for";
            ASSERT_TRUE(host.runUntil([&] { return pointer.postMove(Point{300, 200}); }));
            EXPECT_EQ(host.run("wait_for(lambda: session_closed(" + first + "))"), "OK True")
                << "the portal's own session of the old one let go";
            EXPECT_TRUE(host.platform.log->contains("The desktop portal's back end"));
        } else {
            host.platform.runLoop->runFor(0.5);
            EXPECT_TRUE(pointer.postMove(Point{300, 200}));
        }
        host.platform.runLoop->runFor(0.3);
        EXPECT_EQ(host.run("len(remote_desktop_sessions())"), "OK " + std::to_string(c.sessions));
        const std::string last = host.run("remote_desktop_sessions()[-1]").substr(3);
        if (!c.withdrawn) {
            EXPECT_EQ(host.run("wait_for(lambda: pointer_motions()[-1][0] == " + last + ")"), "OK True")
                << "the last move names the session that lives: " << host.run("pointer_motions()");
        }
        EXPECT_EQ(withdrawals, c.withdrawn ? 1 : 0);
    }
}

// The desktop's question may not name the program: the program is told first,
// and the question waits for its go-ahead. A portal that keeps the answer and
// holds one asks nothing, and nothing is explained.
TEST(PortalPointerTest, TheDesktopsQuestionWaitsForTheExplanationUnlessTheAnswerIsKept) {
    WaylandWithoutX session;
    const struct {
        const char* name;
        const char* portal;
        bool tokenKept;
        int explanations;  // -1: none; else eachLaunch as 0 or 1
    } cases[] = {
        {"a portal that keeps nothing", "portal-remote-desktop-v1", false, 1},
        {"a portal that keeps answers, none given yet", "portal-remote-desktop", false, 0},
        {"a portal that holds the answer", "portal-remote-desktop", true, -1},
    };
    for (const auto& c : cases) {
        for (const bool goOn : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (goOn ? ", go on" : ", turned off"));
            PortalPointerHost host(c.portal);
            ASSERT_TRUE(host.buses.ready());
            if (c.tokenKept) {
                std::ofstream(host.tokens.path() / "pointer-permission") << "token-kept\n";
            }
            auto pointer = host.launch();
            std::vector<bool> explained;
            platform::system::Pointer::GoOn answer;
            pointer->beforeAsking([&](bool eachLaunch, platform::system::Pointer::GoOn go) {
                explained.push_back(eachLaunch);
                answer = std::move(go);
            });
            ASSERT_TRUE(pointer->canMovePointer(true));
            pointer->getReady();
            if (c.explanations < 0) {
                EXPECT_TRUE(explained.empty());
                EXPECT_EQ(host.run("wait_for(lambda: len(calls('portal', 'CreateSession')) == 1)"), "OK True");
                break;
            }
            ASSERT_EQ(explained, std::vector<bool>{c.explanations == 1});
            host.platform.runLoop->runFor(0.2);
            EXPECT_FALSE(pointer->postMove(Point{10, 10})) << "no session while the explanation is up";
            pointer->getReady();
            EXPECT_EQ(explained.size(), 1u) << "one explanation at a time";
            EXPECT_EQ(host.run("len(calls('portal', 'CreateSession'))"), "OK 0") << "nothing asked before it";
            answer(goOn);
            EXPECT_EQ(host.run("wait_for(lambda: len(calls('portal', 'CreateSession')) == 1, 1.0)"),
                      goOn ? "OK True" : "OK False");
        }
    }
}

// What a pointer did where the desktop asks the person first.
struct Outcome {
    std::vector<bool> explained;  // eachLaunch of each explanation
    bool desktopAsked = false;
    bool operator==(const Outcome&) const = default;
};
void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << "explained " << ::testing::PrintToString(outcome.explained) << ", the desktop "
         << (outcome.desktopAsked ? "asked" : "asked nothing");
}

// The simulated host's pointer stands for this one where the desktop asks the
// person first: the same steps, readied twice, answered (or let go before the
// answer), then readied again, give the same explanations and the same
// question of the desktop.
TEST(PortalPointerTest, TheStandInExplainsAndAsksAsThePortalsPointerDoes) {
    WaylandWithoutX session;
    using GoOn = platform::system::Pointer::GoOn;
    const struct {
        const char* name;
        bool letGoFirst;
        bool goOn;
    } cases[] = {{"gone on", false, true}, {"turned off", false, false}, {"let go while explained", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto play = [&c](platform::system::Pointer& pointer, const std::function<bool()>& desktopAsked) {
            Outcome outcome;
            std::vector<GoOn> answers;
            pointer.beforeAsking([&](bool eachLaunch, GoOn go) {
                outcome.explained.push_back(eachLaunch);
                answers.push_back(std::move(go));
            });
            EXPECT_TRUE(pointer.canMovePointer(true));
            pointer.getReady();
            pointer.getReady();
            if (c.letGoFirst) pointer.letGo();
            if (!answers.empty()) answers.front()(c.goOn);
            outcome.desktopAsked = desktopAsked();
            pointer.getReady();
            return outcome;
        };
        PortalPointerHost host("portal-remote-desktop-v1");
        ASSERT_TRUE(host.buses.ready());
        auto real = host.launch();
        const Outcome onTheDesktop = play(*real, [&] {
            return host.run("wait_for(lambda: len(calls('portal', 'CreateSession')) == 1, 1.0)") == "OK True";
        });
        platform::sim::SimPointer standIn;
        standIn.setAsksThePerson(platform::sim::SimPointer::Asks::EachLaunch);
        const Outcome ofTheStandIn = play(standIn, [&] { return standIn.desktopAsked() == 1; });
        EXPECT_EQ(ofTheStandIn, onTheDesktop);
        EXPECT_EQ(onTheDesktop.desktopAsked, c.goOn && !c.letGoFirst);
    }
}

// Where the portal is the route: only in a Wayland session, only when it has
// a pointer. (No /dev/uinput writable here, nor an X display.)
TEST(PortalPointerTest, TheSessionAndThePortalDecideTheRoute) {
    const struct {
        bool wayland, portal, movable;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wayland ? "Wayland" : "no Wayland") + (c.portal ? ", a portal" : ", no portal"));
        ScopedVariable display{"DISPLAY", nullptr};
        ScopedVariable wayland{"WAYLAND_DISPLAY", c.wayland ? "wayland-0" : nullptr};
        HostOnBuses host({c.portal ? "portal-remote-desktop" : "portal-settings"});
        ASSERT_TRUE(host.buses.ready());
        HostPointer pointer(*host.platform.log, [] { return std::pair{800, 600}; }, std::make_shared<OwnPointerMoves>(),
                            platform::host::PointerRoutes{host.bus.get(), {}, {}});
        EXPECT_EQ(pointer.canMovePointer(true), c.movable);
        EXPECT_EQ(host.platform.log->contains("the cursor mover stays off"), !c.movable);
        if (c.portal) {
            EXPECT_EQ(host.run("len(calls('portal', 'CreateSession'))"), "OK 0") << "nothing asked before a move";
            pointer.postMove(Point{10, 10});
            EXPECT_EQ(host.run("wait_for(lambda: calls('portal', 'CreateSession'), 1) != []"),
                      c.wayland ? "OK True" : "OK False");
        }
    }
}

}  // namespace
