/*
 * Tests the KorvValues probes against simulated platform services. Each test builds a
 * ValuesHarness, sets the state of the simulated services through their setters, and checks what
 * the probe reports. The probes covered are network addresses, Wi-Fi name, primary service and
 * name servers, power sources and adapter, displays and screen lock, idle time, remote users,
 * processor load and machine model. The processor load probe keeps its previous sample between
 * calls, so the order of calls inside a CPU test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/KorvValuesTestSupport.h"

namespace {

using platform::system::AddressFamily;
using platform::system::InterfaceAddressRecord;
using platform::system::NetworkAddress;
using platform::system::PowerSourceDescription;
using platform::system::ProcessorTicks;

// Unwraps the parse result with value(), so only literals that parse belong here.
NetworkAddress address(const char* text) { return NetworkAddress::parse(text).value(); }

TEST(NetworkProbesTest, InterfaceAddressesOfUpInterfacesWithoutLinkLocal) {
    ValuesHarness h;
    EXPECT_TRUE(h.values->getIPAddresses().empty());  // the listing fails

    NetworkAddress link;
    link.family = AddressFamily::Other;
    // The records exercise each exclusion: an address of family Other, a link-local FE80 address,
    // a record with no address, and an interface that is down (wlan0).
    h.interfaces.setInterfaceAddresses(std::vector<InterfaceAddressRecord>{
        {"lo", true, address("127.0.0.1")},
        {"lo", true, address("::1")},
        {"eth0", true, link},
        {"eth0", true, address("192.168.1.20")},
        {"eth0", true, address("FE80::1:2")},
        {"eth0", true, address("2001:DB8::A")},
        {"eth0", true, std::nullopt},
        {"wlan0", false, address("10.0.0.7")},
        {"tun0", true, address("10.8.0.2")},
    });
    // Kept entries stay in input order and are labelled interface/family. IPv6 text comes back
    // lower-cased, so "2001:DB8::A" becomes "2001:db8::a".
    EXPECT_EQ(h.values->getIPAddresses(), (std::vector<InterfaceAddressEntry>{
                                              {"lo/ipv4", "127.0.0.1"},
                                              {"lo/ipv6", "::1"},
                                              {"eth0/ipv4", "192.168.1.20"},
                                              {"eth0/ipv6", "2001:db8::a"},
                                              {"tun0/ipv4", "10.8.0.2"},
                                          }));
    // toValue stores the label under the key "Interface".
    EXPECT_EQ(InterfaceAddressEntry({"lo/ipv4", "127.0.0.1"}).toValue()["Interface"].stringOr(""), "lo/ipv4");
}

TEST(NetworkProbesTest, WifiNameTellsFailureFromNoNetwork) {
    ValuesHarness h;
    // With no network set, the probe gives nullopt. After setQueryFails it gives an empty string
    // instead, so a caller can tell a failed query from no network.
    EXPECT_EQ(h.values->getCurrentSSID(), std::nullopt);
    h.wifi.setNetworkName("Harbour");
    EXPECT_EQ(h.values->getCurrentSSID(), "Harbour");
    h.wifi.setQueryFails();
    EXPECT_EQ(h.values->getCurrentSSID(), "");
}

TEST(NetworkProbesTest, PrimaryServiceAndNameServers) {
    ValuesHarness h;
    // With nothing configured, the service is an empty string and the name-server list is empty.
    EXPECT_EQ(h.values->getVPNService(), "");
    EXPECT_TRUE(h.values->getDNSAddresses().empty());
    h.network.setPrimaryService("tun0");
    NetworkAddress other;
    // The default-constructed address is dropped from the result, and the IPv6 server is
    // lower-cased.
    h.network.setDnsServers(std::vector<NetworkAddress>{address("9.9.9.9"), other, address("2620:FE::FE")});
    EXPECT_EQ(h.values->getVPNService(), "tun0");
    EXPECT_EQ(h.values->getDNSAddresses(), (std::vector<std::string>{"9.9.9.9", "2620:fe::fe"}));
}

TEST(PowerProbesTest, PowerStateListsChargeAndKindOfEachPresentSource) {
    ValuesHarness h;
    EXPECT_FALSE(h.values->getCurrentPowerState().hasBattery());
    h.powerSources.setSources(std::nullopt);
    // A failed source listing (nullopt) gives no elements at all.
    EXPECT_TRUE(h.values->getCurrentPowerState().elements.empty());

    PowerSourceDescription battery{"BAT0", std::nullopt, 4123.0, 5000.0, "Battery Power"};
    PowerSourceDescription ups{"UPS", true, 50.0, 100.0, "AC Power"};
    PowerSourceDescription unknownState{"BAT1", true, 30.0, 60.0, "Charging somehow"};
    PowerSourceDescription absent{"BAT2", false, 10.0, 100.0, "Battery Power"};
    PowerSourceDescription noMaximum{"BAT3", true, 10.0, std::nullopt, "Battery Power"};
    PowerSourceDescription zeroMaximum{"BAT4", true, 10.0, 0.0, "AC Power"};
    PowerSourceDescription noCurrent{"BAT5", true, std::nullopt, 80.0, "AC Power"};
    h.powerSources.setSources(
        std::vector<PowerSourceDescription>{battery, absent, noMaximum, ups, zeroMaximum, unknownState, noCurrent});
    const PowerStateRecord state = h.values->getCurrentPowerState();
    // Each source adds its charge percent and then a kind value. BAT0's 4123 of 5000 gives 82.46,
    // then 0.0 for "Battery Power". UPS's 50 of 100 gives 50.0, then 1.0 for "AC Power". The
    // absent BAT2 adds nothing after BAT0.
    EXPECT_EQ(state.elements, (std::vector<float>{82.46f, 0.0f, 50.0f, 1.0f, 50.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(state.hasBattery());

    h.powerSources.setSources(std::vector<PowerSourceDescription>{unknownState});
    // A list holding only the source with an unrecognised state reports no battery.
    EXPECT_FALSE(h.values->getCurrentPowerState().hasBattery());
}

TEST(PowerProbesTest, AdapterAndClosedDisplayRules) {
    ValuesHarness h;
    EXPECT_FALSE(h.values->isPowerAdapterConnected());
    EXPECT_TRUE(h.values->shouldLockScreenForCDM());

    h.displays.setScreens({{1, true, false}, {2, false, false}});  // laptop panel and an external screen
    // On battery alone, both the lock and the warning tone are asked for.
    h.powerSources.setBattery(80, false);
    EXPECT_TRUE(h.values->isExternalScreenConnected());
    EXPECT_TRUE(h.values->shouldLockScreenForCDM());
    EXPECT_TRUE(h.values->shouldPlayWarningToneForCDM());

    h.powerSources.setAdapterConnected(true);
    EXPECT_TRUE(h.values->isPowerAdapterConnected());
    EXPECT_FALSE(h.values->shouldLockScreenForCDM());
    EXPECT_FALSE(h.values->shouldPlayWarningToneForCDM());

    // The adapter probe goes by the time-remaining estimate. With it unknown, the probe reports no
    // adapter even after setAdapterConnected(true).
    h.powerSources.setTimeRemainingEstimate(platform::system::kTimeRemainingUnknown);
    EXPECT_FALSE(h.values->isPowerAdapterConnected());
}

TEST(DisplayProbesTest, ExternalScreenMirrorAndLock) {
    ValuesHarness h;
    EXPECT_FALSE(h.values->isExternalScreenConnected());
    EXPECT_FALSE(h.values->isMainDisplayMirrorred());

    // A single screen does not count as an external one.
    h.displays.setScreens({{1, true, false}});
    EXPECT_FALSE(h.values->isExternalScreenConnected());
    h.displays.setScreens({{7, false, true}, {1, true, true}});  // no built-in main display
    EXPECT_TRUE(h.values->isExternalScreenConnected());
    EXPECT_TRUE(h.values->isMainDisplayMirrorred());

    EXPECT_FALSE(h.values->isScreenLocked());
    // A session record without the lock key reads as unlocked.
    h.loginSession.setSessionRecord(platform::Value::Dictionary{{"SessionOnConsole", true}});
    EXPECT_FALSE(h.values->isScreenLocked());
    // The key's presence counts, whatever it holds.
    h.loginSession.setSessionRecord(platform::Value::Dictionary{{"CGSSessionScreenIsLocked", false}});
    EXPECT_TRUE(h.values->isScreenLocked());
    h.loginSession.setScreenLocked(false);
    EXPECT_FALSE(h.values->isScreenLocked());
}

// Whole seconds: a minute's delay is met at a minute of idleness.
TEST(IdleProbesTest, IdleTimeIsInWholeSeconds) {
    ValuesHarness h;
    // Before any idle reading is set, the probe returns -1.
    EXPECT_EQ(h.values->SystemIdleTime(), -1);
    // Nanoseconds are truncated to seconds, not rounded: 999,999,999 gives 0 and 59,999,000,000
    // gives 59.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {999'999'999LL, 0}, {1'000'000'000LL, 1}, {0, 0}, {59'999'000'000LL, 59}, {60'000'000'000LL, 60}};
    for (const auto& [nanoseconds, units] : cases) {
        h.input.setIdleNanoseconds(nanoseconds);
        EXPECT_EQ(h.values->SystemIdleTime(), units) << nanoseconds;
    }
    h.input.setSecondsSinceLastInputEvent(12.9);
    // Seconds since the last input are truncated too: 12.9 gives 12.
    EXPECT_EQ(h.values->secsSinceLastHIDEvent(), 12);
}

TEST(RemoteUserProbeTest, LooksAtEachProcesssFirstAssertion) {
    using platform::system::AssertionRecord;
    using platform::system::ProcessAssertions;
    ValuesHarness h;
    EXPECT_FALSE(h.values->isRemoteUserConnected());
    const AssertionRecord sharing{"screensharingd", "UserIsActive", "Remote user is connected", 255, 9};
    const AssertionRecord other{"screensharingd", "PreventUserIdleSystemSleep", "Something else", 255, 8};
    // Only the first assertion of each process is examined. Here the matching one comes second in
    // pid 300, so nothing is found.
    h.assertions.setOtherProcesses({{300, {other, sharing}}});
    EXPECT_FALSE(h.values->isRemoteUserConnected());
    h.assertions.setOtherProcesses({{300, {other}}, {310, {sharing}}});
    EXPECT_TRUE(h.values->isRemoteUserConnected());
    // A different process name with the text "Remote user is active" also counts.
    h.assertions.setOtherProcesses({{300, {{"AppleVNCServer", "t", "Remote user is active", 255, 3}}}});
    EXPECT_TRUE(h.values->isRemoteUserConnected());

    h.assertions.setListingFails(true);
    // A failed listing answers false without logging an error.
    EXPECT_FALSE(h.values->isRemoteUserConnected());
    EXPECT_FALSE(h.log.contains("ERROR"));
    h.assertions.setListingFails(false);
    // A process with no assertions at all makes the probe log the error and answer false. This
    // holds even though pid 310 holds the matching assertion.
    h.assertions.setOtherProcesses({{5, {}}, {310, {sharing}}});
    EXPECT_FALSE(h.values->isRemoteUserConnected());
    EXPECT_TRUE(h.log.contains("ERROR DETERMINING REMOTE USER CONNECTION STATUS"));
}

TEST(RemoteUserProbeTest, ALoginSessionRecordOfRemoteSessionsDecidesAlone) {
    ValuesHarness h;
    h.assertions.setOtherProcesses({{310, {{"screensharingd", "t", "Remote user is connected", 255, 9}}}});
    // Once the login session reports remote users, its answer overrides the assertions both ways.
    h.loginSession.setRemoteUserConnected(false);
    EXPECT_FALSE(h.values->isRemoteUserConnected());
    h.assertions.setOtherProcesses({});
    h.loginSession.setRemoteUserConnected(true);
    EXPECT_TRUE(h.values->isRemoteUserConnected());
}

void expectLoad(const CPUUsageRecord& record, float percent, const char* text) {
    EXPECT_FLOAT_EQ(record.percent, percent);
    EXPECT_EQ(record.text, text);
}

TEST(CPUProbeTest, LoadSinceThePreviousSample) {
    ValuesHarness h;
    // Busy ticks are the first, second and fourth fields; the third is idle. The first processor
    // has 100+50+50 = 200 busy of 1000.
    h.processors.setProcessors({{100, 50, 800, 50}, {0, 0, 1000, 0}});
    // First reading: since the counters began. (200/1000 + 0) / 2.
    expectLoad(h.values->getCPUUsage(), 10.0f, "10.00%");
    // The deltas are 400 of 500 (80%) and 20 of 100 (20%), and their average is 50%.
    h.processors.setTicks(std::vector<ProcessorTicks>{{400, 150, 900, 50}, {10, 10, 1080, 0}});
    // Since then: 400 busy of 500, and 20 busy of 100.
    expectLoad(h.values->getCPUUsage(), 50.0f, "50.00%");
    // Nothing moved: neither processor counts as busy.
    expectLoad(h.values->getCPUUsage(), 0.0f, "0.00%");
}

TEST(CPUProbeTest, CountersWrapAndFailuresKeepTheSample) {
    ValuesHarness h;
    // The counters start 0x100 below the 32-bit wrap.
    h.processors.setProcessors({{0xFFFFFF00u, 0, 0xFFFFFF00u, 0}});
    h.values->getCPUUsage();

    h.processors.setTicks(std::nullopt);
    // A failed tick read gives 0 and the label the harness stored under "trig_crit_lbl_cpu_error".
    // The earlier sample is not replaced.
    expectLoad(h.values->getCPUUsage(), 0.0f, "CPU load unavailable");

    // 0x100 busy and 0x300 idle ticks across the wrap, measured from the kept sample.
    h.processors.setTicks(std::vector<ProcessorTicks>{{0x00000000u, 0, 0x00000200u, 0}});
    // 256 busy of 1024 total ticks gives 25%.
    EXPECT_EQ(h.values->getCPUUsage().text, "25.00%");
}

TEST(CPUProbeTest, CountBoundsTheProcessorsAndDividesTheSum) {
    ValuesHarness h;
    // Count unknown: one processor is read.
    h.processors.setTicks(std::vector<ProcessorTicks>{{1, 0, 1, 0}, {0, 0, 1, 0}});
    // Processor one reads 1 busy of 2 ticks, which is 50%; the second record is ignored.
    EXPECT_EQ(h.values->getCPUUsage().text, "50.00%");
    // More processors counted than read: the sum is still divided by the count.
    ValuesHarness four;
    four.processors.setProcessorCount(4);
    four.processors.setTicks(std::vector<ProcessorTicks>{{1, 0, 0, 0}, {1, 0, 0, 0}});
    // Each processor is 100% busy, and 200 divided by the count of 4 gives 50%.
    EXPECT_EQ(four.values->getCPUUsage().text, "50.00%");
}

TEST(HardwareProbesTest, LaptopTestAndSoundDevice) {
    ValuesHarness h;
    EXPECT_FALSE(h.values->macIsBook());
    h.machine.setModelName("KorvBook9,1");
    EXPECT_TRUE(h.values->macIsBook());
    h.machine.setModelName("Korvbook");  // case counts
    EXPECT_FALSE(h.values->macIsBook());
    // A portable chassis makes it a laptop whatever the name. With a stationary chassis, the name
    // no longer helps.
    h.machine.setChassis(platform::system::Chassis::Portable);
    EXPECT_TRUE(h.values->macIsBook());
    h.machine.setModelName("KorvBook9,1");
    h.machine.setChassis(platform::system::Chassis::Stationary);
    EXPECT_FALSE(h.values->macIsBook());

    // No system output device is set in the neutral state.
    EXPECT_EQ(h.values->systemAudioDeviceID(), std::nullopt);
    h.audio.setSystemOutputDeviceUID("BuiltInSpeakerDevice");
    EXPECT_EQ(h.values->systemAudioDeviceID(), "BuiltInSpeakerDevice");
}

}  // namespace
