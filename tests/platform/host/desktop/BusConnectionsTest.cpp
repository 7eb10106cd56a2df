#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/ExportedObject.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

using platform::host::dbus::BusConnections;
using platform::host::dbus::BusKind;
using platform::host::dbus::ExportedObject;
using platform::host::dbus::MethodCall;
using platform::host::dbus::Reply;

// A name this connection takes, and the bus's answer to taking it.
MethodCall requestName(const char* name) {
    return {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            [name](sd_bus_message* call) { return sd_bus_message_append(call, "su", name, 0u); }};
}

TEST(BusConnectionsTest, RepliesAndSignalsComeOnTheMainThreadAndAMissingBusAnswersAtOnce) {
    HostOnBuses host({});
    ASSERT_TRUE(host.buses.ready());
    auto& bus = *host.bus;
    const auto mainThread = std::this_thread::get_id();

    bool signalOnMain = false;
    std::string newOwner;
    ASSERT_TRUE(bus.subscribe(BusKind::Session, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "NameOwnerChanged", [&](sd_bus_message* signal) {
                                  const char* name = nullptr;
                                  const char* before = nullptr;
                                  const char* after = nullptr;
                                  if (sd_bus_message_read(signal, "sss", &name, &before, &after) < 0) return;
                                  if (std::string(name) != "org.korvane.ConnectionsTest") return;
                                  signalOnMain = std::this_thread::get_id() == mainThread;
                                  newOwner = after;
                              }));
    std::optional<std::uint32_t> answer;
    bool replyOnMain = false;
    bus.send<std::optional<std::uint32_t>>(
        BusKind::Session, requestName("org.korvane.ConnectionsTest"),
        [&](const Reply& reply) -> std::optional<std::uint32_t> {
            std::uint32_t result = 0;
            if (!reply || sd_bus_message_read(reply.message.get(), "u", &result) < 0) return std::nullopt;
            return result;
        },
        [&](std::optional<std::uint32_t> result) {
            replyOnMain = std::this_thread::get_id() == mainThread;
            answer = result;
        });
    EXPECT_TRUE(host.runUntil([&] { return answer && !newOwner.empty(); }));
    EXPECT_EQ(answer, 1u);  // the primary owner
    EXPECT_TRUE(replyOnMain);
    EXPECT_TRUE(signalOnMain);

    host.bus.reset();
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/korvane-test-bus", 1);
    BusConnections missing(*host.platform.runLoop, *host.platform.log);
    EXPECT_FALSE(missing.connected(BusKind::System));
    std::string error;
    missing.send<std::string>(
        BusKind::System, requestName("org.korvane.ConnectionsTest"), [](const Reply& reply) { return reply.error; },
        [&](std::string answered) { error = answered; });
    host.platform.runLoop->runUntilIdle();
    EXPECT_EQ(error, "org.freedesktop.DBus.Error.NoServer");
    EXPECT_TRUE(host.platform.log->contains("The system bus cannot be reached"));
}

TEST(BusConnectionsTest, AnAnswerThatCameWhileTheMainThreadWasBusyCountsAndOnlyAnUnansweredCallTimesOut) {
    HostOnBuses host({"slow-korvane"});
    ASSERT_TRUE(host.buses.ready());
    std::optional<std::string> error;
    host.bus->send<std::string>(BusKind::Session,
                                {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId", {}},
                                [](const Reply& reply) { return reply.error; },
                                [&](std::string answered) { error = answered; });
    // Busy for longer than a call may take: the answer has come meanwhile.
    std::this_thread::sleep_for(BusConnections::kCallTimeout * 3);
    EXPECT_TRUE(host.runUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error, "");

    const auto sent = std::chrono::steady_clock::now();
    const MethodCall slow{"com.qz.Korvane", "/com/qz/Korvane", "com.qz.Korvane.Scripting", "Perform",
                          [](sd_bus_message* call) { return sd_bus_message_append(call, "sa{ss}", "x", 0); }};
    error.reset();
    host.bus->send<std::string>(BusKind::Session, slow, [](const Reply& reply) { return reply.error; },
                                [&](std::string answered) { error = answered; });
    EXPECT_TRUE(host.runUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error, "org.freedesktop.DBus.Error.NoReply");
    const auto waited = std::chrono::steady_clock::now() - sent;
    EXPECT_GE(waited, BusConnections::kCallTimeout);
    EXPECT_LT(waited, std::chrono::seconds(20)) << "the mock answers after 30 s";
}

// The start keeps the main thread busy for longer than a call may take while
// the bus answers the watch for our name: the late answer costs nothing, the
// connection stays.
TEST(BusConnectionsTest, ANameWatchAnsweredWhileTheMainThreadWasBusyKeepsTheConnection) {
    HostOnBuses host({});
    ASSERT_TRUE(host.buses.ready());
    static const sd_bus_vtable kNothing[] = {SD_BUS_VTABLE_START(0), SD_BUS_VTABLE_END};
    const auto object = ExportedObject::make(
        *host.bus, {"/org/korvane/ExportTest", "org.korvane.ExportTest", kNothing, "org.korvane.ExportTest"}, nullptr);
    ASSERT_NE(object, nullptr);
    std::this_thread::sleep_for(BusConnections::kCallTimeout * 3);

    std::optional<std::string> error;
    host.bus->send<std::string>(BusKind::Session,
                                {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId", {}},
                                [](const Reply& reply) { return reply.error; },
                                [&](std::string answered) { error = answered; });
    EXPECT_TRUE(host.runUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(host.bus->connected(BusKind::Session));
    EXPECT_FALSE(host.platform.log->contains("The session bus went away"));
}

// A bus whose daemon does not answer (stopped) holds the start about a second,
// not sd-bus's 25 s or 90 s, and costs the other bus nothing; a call sent to it
// meanwhile goes out once it answers, and its time is counted from then.
TEST(BusConnectionsTest, ABusThatAnswersLateHoldsNobodyAndIsUsedOnceItAnswers) {
    HostOnBuses host({});
    ASSERT_TRUE(host.buses.ready());
    host.bus.reset();
    ASSERT_EQ(host.buses.run("pause_bus(True, True)"), "OK None");
    const auto connecting = std::chrono::steady_clock::now();
    BusConnections bus(*host.platform.runLoop, *host.platform.log);
    EXPECT_LT(std::chrono::steady_clock::now() - connecting, std::chrono::seconds(3));
    EXPECT_TRUE(bus.connecting(BusKind::System));
    EXPECT_FALSE(bus.connected(BusKind::System));
    EXPECT_TRUE(bus.connected(BusKind::Session));
    EXPECT_TRUE(host.platform.log->contains("The system bus does not answer yet"));
    // What would wait for the late bus does not: a probe answers at once, as without the bus.
    EXPECT_FALSE(platform::host::dbus::hasOwner(bus, BusKind::System, "org.freedesktop.DBus"));
    EXPECT_TRUE(platform::host::dbus::hasOwner(bus, BusKind::Session, "org.freedesktop.DBus"));

    std::optional<std::string> error;
    bus.send<std::string>(BusKind::System,
                          {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId", {}},
                          [](const Reply& reply) { return reply.error; },
                          [&](std::string answered) { error = answered; });
    host.platform.runLoop->runFor(1.5);
    EXPECT_FALSE(error.has_value()) << *error;
    ASSERT_EQ(host.buses.run("pause_bus(True, False)"), "OK None");
    EXPECT_TRUE(host.runUntil([&] { return error.has_value(); }, std::chrono::seconds(10)));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(bus.connected(BusKind::System));
    EXPECT_TRUE(host.platform.log->contains("The system bus answers now"));
    EXPECT_FALSE(host.platform.log->contains("went away"));
}

// The filesystem path in a bus address ("unix:path=/tmp/x,guid=…").
std::filesystem::path socketOf(const std::string& address) {
    const auto start = address.find("path=") + 5;
    return address.substr(start, address.find(',', start) - start);
}

// A listening socket at the path that never accepts: a bus daemon that
// answers nothing. Closing it ends the connections waiting on it, as sd-bus
// ends its own after its 90 s login window.
int silentDaemon(const std::filesystem::path& path) {
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(listener, 8) != 0) {
        ::close(listener);
        return -1;
    }
    return listener;
}

// A late bus whose connection ends before its daemon ever answered is not
// given up: it is connected to again, after a pause while nothing listens,
// and once a daemon answers, the call sent and the signal followed before
// go through the new connection, and what waited for the bus to answer runs.
TEST(BusConnectionsTest, ALateBusWhoseConnectionEndsUnansweredIsConnectedToAgainUntilItAnswers) {
    HostOnBuses host({});
    ASSERT_TRUE(host.buses.ready());
    host.bus.reset();
    TemporaryFolder folder;
    const auto socket = folder.path() / "system_bus";
    const int daemon = silentDaemon(socket);
    ASSERT_GE(daemon, 0);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + socket.string()).c_str(), 1);
    BusConnections bus(*host.platform.runLoop, *host.platform.log);
    ASSERT_TRUE(bus.connecting(BusKind::System));

    bool answering = false;
    const auto waiting = bus.whenAnswering(BusKind::System, [&] { answering = true; });
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(bus.whenAnswering(BusKind::Session, [] {}), nullptr) << "the session bus answers already";
    std::string newOwner;
    ASSERT_TRUE(bus.subscribe(BusKind::System, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "NameOwnerChanged", [&](sd_bus_message* signal) {
                                  const char* name = nullptr;
                                  const char* before = nullptr;
                                  const char* after = nullptr;
                                  if (sd_bus_message_read(signal, "sss", &name, &before, &after) < 0) return;
                                  if (std::string(name) == "org.korvane.AgainTest") newOwner = after;
                              }));
    std::optional<std::string> error;
    bus.send<std::string>(BusKind::System, requestName("org.korvane.AgainTest"),
                          [](const Reply& reply) { return reply.error; },
                          [&](std::string answered) { error = answered; });
    host.platform.runLoop->runFor(0.5);

    ::close(daemon);
    std::filesystem::remove(socket);
    EXPECT_TRUE(host.runUntil([&] { return host.platform.log->contains("connects to it again until it answers"); }));
    // Nothing listens now: each try is refused and the next one waits longer.
    host.platform.runLoop->runFor(2.0);
    EXPECT_TRUE(bus.connecting(BusKind::System));
    EXPECT_FALSE(error.has_value()) << *error;
    EXPECT_FALSE(answering);

    std::filesystem::create_symlink(socketOf(host.buses.systemAddress()), socket);
    EXPECT_TRUE(host.runUntil([&] { return error.has_value() && !newOwner.empty() && answering; },
                              std::chrono::seconds(20)))
        << testing::PrintToString(host.platform.log->lines());
    EXPECT_EQ(error, "");
    EXPECT_TRUE(bus.connected(BusKind::System));
    EXPECT_TRUE(host.platform.log->contains("The system bus answers now"));
    EXPECT_FALSE(host.platform.log->contains("never answered"));
}

}  // namespace
