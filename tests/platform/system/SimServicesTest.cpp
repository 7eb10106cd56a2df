/*
 * Covers four small services. Simulated power sources hold a battery description and a
 * time-remaining estimate and call their observers only when notified. A closed-display switch can
 * be made to refuse. A login session's record gains and loses a locked key. Network addresses are
 * parsed and written for IPv4 and IPv6.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/SimClosedDisplaySwitch.h"
#include "platform/sim/SimLoginSession.h"
#include "platform/sim/SimPowerSources.h"
#include "platform/system/NetworkAddress.h"

namespace {

using platform::system::AddressFamily;
using platform::system::NetworkAddress;

TEST(SimPowerSourcesTest, ChangesReachEveryObserverOnlyWhenNotified) {
    platform::sim::SimPowerSources sources;
    EXPECT_EQ(sources.sources(), std::vector<platform::system::PowerSourceDescription>{});
    EXPECT_EQ(sources.timeRemainingEstimate(), platform::system::kTimeRemainingUnknown);

    int first = 0, second = 0;
    std::uint64_t secondId = 0;
    // The first observer removes the second while the first notification is running, so the second
    // never runs even though it is registered by then.
    sources.addChangeObserver([&] {
        ++first;
        sources.removeChangeObserver(secondId);  // an observer may remove another
    });
    secondId = sources.addChangeObserver([&] { ++second; });

    sources.setTimeRemainingEstimate(120);
    // Setting the estimate alone calls no observer. Observers run on notifyChange or on the
    // setters used further down.
    EXPECT_EQ(first, 0);
    sources.notifyChange();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    // setBattery notifies by itself, which raises first to 2. The capacity 42 reads back as 42.0,
    // and without the adapter the state is "Battery Power".
    sources.setBattery(42, false);
    EXPECT_EQ(first, 2);
    ASSERT_EQ(sources.sources()->size(), 1u);
    EXPECT_EQ(sources.sources()->at(0).state, "Battery Power");
    EXPECT_EQ(sources.sources()->at(0).currentCapacity, 42.0);
    sources.setAdapterConnected(true);
    EXPECT_EQ(sources.sources()->at(0).state, "AC Power");
    // Once the adapter is connected the estimate reads as the unlimited value, and this setter
    // notified as well, so first is 3.
    EXPECT_EQ(sources.timeRemainingEstimate(), platform::system::kTimeRemainingUnlimited);
    EXPECT_EQ(first, 3);
}

TEST(SimClosedDisplaySwitchTest, RefusedSwitchKeepsTheMode) {
    platform::sim::SimClosedDisplaySwitch closedDisplay;
    EXPECT_TRUE(closedDisplay.setClosedDisplayMode(true));
    closedDisplay.setFails(true);
    // A refused switch returns false and leaves the mode on, but the attempt is still recorded as
    // "set off".
    EXPECT_FALSE(closedDisplay.setClosedDisplayMode(false));
    EXPECT_TRUE(closedDisplay.isOn());
    EXPECT_EQ(closedDisplay.record().calls(), (std::vector<std::string>{"set on", "set off"}));
}

TEST(SimLoginSessionTest, LockingAddsAndRemovesTheLockedKey) {
    platform::sim::SimLoginSession session;
    // There is no session record until locking creates one.
    EXPECT_EQ(session.currentSessionRecord(), std::nullopt);
    session.setScreenLocked(true);
    ASSERT_TRUE(session.currentSessionRecord());
    EXPECT_TRUE(session.currentSessionRecord()->contains("CGSSessionScreenIsLocked"));
    session.setScreenLocked(false);
    // Unlocking removes the key but leaves an empty dictionary, not nullopt.
    EXPECT_EQ(session.currentSessionRecord(), platform::Value::Dictionary{});
}

TEST(NetworkAddressTest, ParsesAndWritesBothFamilies) {
    const struct {
        const char* text;
        AddressFamily family;
        const char* written;
    } cases[] = {
        {"192.168.1.2", AddressFamily::IPv4, "192.168.1.2"},
        {"2001:0DB8:0000:0000:0000:0000:0000:0001", AddressFamily::IPv6, "2001:db8::1"},
        {"::ffff:10.0.0.1", AddressFamily::IPv6, "::ffff:10.0.0.1"},
    };
    for (const auto& c : cases) {
        const auto address = NetworkAddress::parse(c.text);
        ASSERT_TRUE(address) << c.text;
        EXPECT_EQ(address->family, c.family);
        EXPECT_EQ(address->text(), c.written);
    }
    EXPECT_EQ(NetworkAddress::parse("10.1"), std::nullopt);  // only the full dotted form
    // An address with a zone suffix after "%" is rejected.
    EXPECT_EQ(NetworkAddress::parse("fe80::1%eth0"), std::nullopt);
    // A default-constructed address writes no text.
    EXPECT_EQ(NetworkAddress{}.text(), std::nullopt);
    // bytes starts with the first written octet.
    EXPECT_EQ(NetworkAddress::parse("10.0.0.1")->bytes[0], 10);
}

}  // namespace
