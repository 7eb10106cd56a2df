// Following a service's name on the system bus: the name's return runs the
// task, and the clients that come and go on the bus meanwhile never reach
// Korvane's connection at all.

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/host/dbus/NameReturnWatch.h"
#include "tests/platform/host/desktop/OnPrivateBus.h"
#include "tests/platform/host/desktop/PrivateBusDaemon.h"

namespace {

using platform::host::dbus::BusKind;

// Counts the NameOwnerChanged signals that reach a connection, by name.
int countOwnerChanges(sd_bus_message* message, void* userdata, sd_bus_error*) {
    if (sd_bus_message_is_signal(message, "org.freedesktop.DBus", "NameOwnerChanged") > 0) {
        const char* name = nullptr;
        if (sd_bus_message_read(message, "s", &name) >= 0) static_cast<std::vector<std::string>*>(userdata)->push_back(name);
        sd_bus_message_rewind(message, 1);
    }
    return 0;
}

sd_bus* newClient() {
    sd_bus* client = nullptr;
    return sd_bus_open_system(&client) >= 0 ? client : nullptr;
}

TEST(NameReturnWatchTest, OnlyTheFollowedNamesOwnerChangesReachTheConnection) {
    PrivateBusDaemon system({});
    ASSERT_TRUE(system.ready());
    OnPrivateBus program(system, BusKind::System);
    auto& bus = program.bus;
    std::vector<std::string> heard;
    sd_bus_slot* filter = nullptr;
    bus.run(BusKind::System, [&](sd_bus* connection) { sd_bus_add_filter(connection, &filter, countOwnerChanges, &heard); });
    ASSERT_NE(filter, nullptr);
    int returns = 0;
    const auto watch = followNameReturns(bus, BusKind::System, "org.korvane.Followed", [&] { ++returns; });
    ASSERT_NE(watch, nullptr);

    // Unrelated clients connect, take a name of their own and leave.
    for (int i = 0; i < 5; ++i) {
        sd_bus* client = newClient();
        ASSERT_NE(client, nullptr);
        sd_bus_request_name(client, "org.korvane.Unrelated", 0);
        sd_bus_flush_close_unref(client);
    }
    // The followed name comes after them, so they would have come first.
    sd_bus* service = newClient();
    ASSERT_NE(service, nullptr);
    ASSERT_GE(sd_bus_request_name(service, "org.korvane.Followed", 0), 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (returns == 0 && std::chrono::steady_clock::now() < end) program.loop.runFor(0.02);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(heard, std::vector<std::string>{"org.korvane.Followed"});
    sd_bus_flush_close_unref(service);
    sd_bus_slot_unref(filter);
}

}  // namespace
