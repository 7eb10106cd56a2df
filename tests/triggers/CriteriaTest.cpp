// The criterion tests case by case, from a record's values and the inputs.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/KorvValues.h"
#include "platform/foundation/Clock.h"
#include "platform/sim/SimPlatform.h"
#include "triggers/engine/Criteria.h"

namespace {

using platform::Value;

// Seconds since the Unix epoch at a Monday's midnight UTC; every time in these tests is an offset
// from it, built by at().
constexpr double kMonday2024 = 1704067200.0;  // 2024-01-01 00:00 UTC, a Monday
// Day numbers as a record's Days list stores them; the expected results below hold only if
// scheduleHolds numbers the calendar's weekdays the same way.
constexpr int kMonday = 2;
constexpr int kTuesday = 3;
constexpr int kSaturday = 7;

// A machine whose clock and calendar the schedule reads.
class Criteria : public ::testing::Test {
protected:
    // Replaces the simulated platform with one in the given zone and builds a new KorvValues from
    // it, so the clock, calendar and values scheduleAt uses all come from one platform.
    void useZone(const std::string& zone) {
        platform::sim::SimOptions options;
        options.timeZone = zone;
        sim_ = platform::sim::makeSimulatedPlatform(options);
        values_ = std::make_unique<KorvValues>(*sim_);
    }
    // Each test starts in UTC, where at() offsets read directly as local wall-clock times.
    void SetUp() override { useZone("UTC"); }

    // Moves the virtual clock to when, builds a record holding only Days, StartTime and StopTime,
    // and asks scheduleHolds with the clock's now and the platform's calendar; at(0, 12, 0) with
    // Monday and 09:00 to 17:00, for example, holds.
    bool scheduleAt(double when, std::vector<int> days, const char* start, const char* stop) {
        sim_->virtualClock().set(platform::Date{when});
        Value::Array chosen;
        for (int day : days) chosen.push_back(day);
        const Value record = Value::dictionary({{"Days", chosen}, {"StartTime", start}, {"StopTime", stop}});
        return trigger::scheduleHolds(record, sim_->clock->now(), *sim_->calendar, *values_);
    }
    const KorvValues& values() const { return *values_; }

private:
    std::unique_ptr<platform::sim::SimPlatform> sim_;
    std::unique_ptr<KorvValues> values_;
};

// Seconds from the Monday midnight for a day offset and wall time: at(1, 2, 0) is kMonday2024 +
// 86400 + 7200 = kMonday2024 + 93600, Tuesday 02:00 in UTC.
double at(int dayOffset, int hour, int minute) { return kMonday2024 + dayOffset * 86400.0 + hour * 3600.0 + minute * 60.0; }

// The rows fix the window rules: the stop time itself does not hold; an overnight window, stop
// before start, belongs to the day it starts on, so Tuesday 02:00 holds for Monday alone but
// Tuesday 23:00 does not; and equal start and stop span a whole day from just after the start,
// holding at 09:01 and at 08:59 next morning but at 09:00 on neither day.
TEST_F(Criteria, ScheduleWindows) {
    struct Case {
        const char* what;
        double when;
        std::vector<int> days;
        const char* start;
        const char* stop;
        bool holds;
    };
    const Case cases[] = {
        {"day window, inside", at(0, 12, 0), {kMonday}, "09:00", "17:00", true},
        {"day window, at its stop", at(0, 17, 0), {kMonday}, "09:00", "17:00", false},
        {"day window, a day not chosen", at(1, 12, 0), {kMonday}, "09:00", "17:00", false},
        {"overnight, Monday evening", at(0, 23, 0), {kMonday}, "22:00", "06:00", true},
        {"overnight, Tuesday morning from Monday", at(1, 2, 0), {kMonday}, "22:00", "06:00", true},
        {"overnight, Tuesday evening not chosen", at(1, 23, 0), {kMonday}, "22:00", "06:00", false},
        {"overnight, Monday before the start", at(0, 21, 0), {kMonday}, "22:00", "06:00", false},
        // Both nights chosen: Monday's night still runs on Tuesday at 02:00.
        {"overnight across two chosen days", at(1, 2, 0), {kMonday, kTuesday}, "22:00", "06:00", true},
        {"overnight, two chosen days, after the stop", at(1, 7, 0), {kMonday, kTuesday}, "22:00", "06:00", false},
        {"equal times, at the start", at(0, 9, 0), {kMonday}, "09:00", "09:00", false},
        {"equal times, a minute later", at(0, 9, 1), {kMonday}, "09:00", "09:00", true},
        {"equal times, next morning", at(1, 8, 59), {kMonday}, "09:00", "09:00", true},
        {"equal times, next day at the time", at(1, 9, 0), {kMonday}, "09:00", "09:00", false},
    };
    // Each row's description goes into the failure message, so a failing row names itself.
    for (const Case& c : cases) {
        EXPECT_EQ(scheduleAt(c.when, c.days, c.start, c.stop), c.holds) << c.what;
    }
}

// Saturday's overnight window ends on the morning the clocks go forward; eight elapsed hours from
// 22:00 winter time (21:00 UTC) would reach 05:00 UTC, 07:00 summer time, so the false at 06:30
// summer time shows the stop is read on the local clock, not as a duration.
TEST_F(Criteria, ScheduleOnTheDaylightSavingDay) {
    // Must come before any scheduleAt, since useZone replaces the clock that scheduleAt sets.
    useZone("Europe/Berlin");
    // 2024-03-31, a Sunday: clocks go from 02:00 to 03:00 local time.
    const double sundayUTC = 1711843200.0;
    // Offsets count from midnight UTC: 03:30 and 04:30 UTC fall after the change, at two hours
    // ahead, while 00:30 UTC falls before it, at one hour ahead.
    EXPECT_TRUE(scheduleAt(sundayUTC + 3.5 * 3600, {kSaturday}, "22:00", "06:00")) << "05:30 summer time";
    EXPECT_FALSE(scheduleAt(sundayUTC + 4.5 * 3600, {kSaturday}, "22:00", "06:00")) << "06:30 summer time";
    EXPECT_TRUE(scheduleAt(sundayUTC + 0.5 * 3600, {kSaturday}, "22:00", "06:00")) << "01:30 winter time";
}

// With IPAddressEndRange empty, the text must equal an address's text exactly; otherwise both ends
// must parse and be of one family, the range includes both ends, and one address of the machine
// inside it is enough.
TEST_F(Criteria, IPAddresses) {
    // The loopback entry lies outside every IPv4 range below, so each IPv4 hit comes from
    // 192.168.1.20.
    const std::vector<InterfaceAddressEntry> addresses = {
        {"lo/ipv4", "127.0.0.1"}, {"eth0/ipv4", "192.168.1.20"}, {"eth0/ipv6", "2001:db8::20"}};
    struct Case {
        const char* what;
        const char* first;
        const char* last;
        bool holds;
    };
    const Case cases[] = {
        {"exact", "192.168.1.20", "", true},
        {"exact compares the text", "192.168.001.020", "", false},
        {"IPv4 range", "192.168.1.1", "192.168.1.50", true},
        {"IPv4 range ending at the address", "192.168.1.1", "192.168.1.20", true},
        {"IPv4 range starting at the address", "192.168.1.20", "192.168.1.30", true},
        {"IPv4 range beside it", "192.168.1.21", "192.168.1.30", false},
        {"IPv6 range", "2001:db8::1", "2001:db8::ff", true},
        {"IPv6 range beside it", "2001:db8::21", "2001:db8::ff", false},
        {"ends of two families", "192.168.1.1", "2001:db8::ff", false},
        {"unparsable text", "192.168.1.x", "not an address", false},
        {"unparsable IPv6 text", "2001:db8::zz", "2001:db8::ff", false},
    };
    for (const Case& c : cases) {
        const Value record = Value::dictionary({{"IPAddress", c.first}, {"IPAddressEndRange", c.last}});
        EXPECT_EQ(trigger::ipAddressHolds(record, addresses, values()), c.holds) << c.what;
    }
    // The same range that holds above gives false when the machine reports no addresses.
    EXPECT_FALSE(trigger::ipAddressHolds(Value::dictionary({{"IPAddress", "192.168.1.1"}, {"IPAddressEndRange", "192.168.1.50"}}),
                                         {}, values()))
        << "no address at all";
}

// With the second argument false, a name in either the applications or the processes list holds;
// with it true, only a fifth argument equal to the name does, as Editor against Daemon shows.
TEST_F(Criteria, ApplicationsDnsAndDisplays) {
    const std::vector<std::string> apps = {"Editor"};
    const std::vector<std::string> processes = {"Daemon"};
    EXPECT_TRUE(trigger::appHolds("Editor", false, apps, processes, ""));
    EXPECT_TRUE(trigger::appHolds("Daemon", false, apps, processes, ""));
    // Music is in neither list, so equalling the fifth argument alone does not hold while the flag
    // is false.
    EXPECT_FALSE(trigger::appHolds("Music", false, apps, processes, "Music"));
    EXPECT_TRUE(trigger::appHolds("Editor", true, apps, processes, "Editor"));
    EXPECT_FALSE(trigger::appHolds("Editor", true, apps, processes, "Daemon"));

    const Value dns = Value::array({Value::dictionary({{"Address", "9.9.9.9"}}), Value::dictionary({{"Address", "1.1.1.1"}})});
    EXPECT_TRUE(trigger::dnsHolds(dns, {"8.8.8.8", "1.1.1.1"}));
    EXPECT_FALSE(trigger::dnsHolds(dns, {}));
    EXPECT_FALSE(trigger::dnsHolds(Value::array(), {"1.1.1.1"}));

    struct Case {
        const char* op;
        const char* count;
        int64_t screens;
        bool mirrored;
        bool holds;
    };
    // Only these rows pin the DisplaysOperator codes: under "0" two screens hold against "2" and
    // one does not, under "1" two hold against "1" but not against "2", under "4" the result
    // follows the mirrored flag, and the last row expects an empty count to hold with no screens.
    const Case cases[] = {
        {"0", "2", 2, false, true}, {"0", "2", 1, false, false}, {"1", "1", 2, false, true},
        {"1", "2", 2, false, false}, {"2", "2", 1, false, true}, {"3", "1", 1, true, false},
        {"4", "", 1, true, true},   {"4", "", 1, false, false},  {"0", "", 0, false, true},
    };
    for (const Case& c : cases) {
        const Value record = Value::dictionary({{"DisplaysOperator", c.op}, {"DisplayCount", c.count}});
        // The operator and count label the failure, since these rows carry no description.
        EXPECT_EQ(trigger::displaysHold(record, c.screens, c.mirrored), c.holds) << c.op << " " << c.count;
    }
}

// With no flag only the charge counts, 50 holding and 49 not even on the adapter; RequireAC
// decides by the adapter, ActivateOnAC joins adapter and charge with or, and AndOr "1" turns that
// into and, so neither ActivateOnAC at charge 10 nor ActivateOnNoAC on the adapter holds.
TEST_F(Criteria, Power) {
    // keys is taken by value, so each call adds the threshold to its own copy; emplace would leave
    // a BatteryThreshold already present unchanged.
    const auto power = [](Value::Dictionary keys, int64_t charge, bool adapter) {
        keys.emplace("BatteryThreshold", "50.000000");
        return trigger::powerHolds(Value(std::move(keys)), charge, adapter);
    };
    EXPECT_TRUE(power({{"RequireAC", "1"}}, 5, true)) << "on the adapter at any charge";
    EXPECT_FALSE(power({{"RequireAC", "1"}}, 90, false));
    // The flag here is the number 1, not the text "1", and still counts.
    EXPECT_TRUE(power({{"RequireNoAC", 1}}, 5, false));
    EXPECT_TRUE(power({}, 50, false)) << "at the threshold";
    EXPECT_FALSE(power({}, 49, true));
    EXPECT_TRUE(power({{"ActivateOnAC", "1"}}, 10, true)) << "or: on the adapter";
    EXPECT_TRUE(power({{"ActivateOnAC", "1"}}, 60, false)) << "or: charged enough";
    EXPECT_FALSE(power({{"ActivateOnAC", "1"}, {"AndOr", "1"}}, 10, true));
    EXPECT_TRUE(power({{"ActivateOnAC", "1"}, {"AndOr", "1"}}, 60, true));
    EXPECT_FALSE(power({{"ActivateOnNoAC", "1"}, {"AndOr", "1"}}, 60, true));
    // A charge of 0 is below the threshold of 50, so a machine reporting no battery fails the
    // charge test.
    EXPECT_FALSE(power({}, 0, false)) << "no battery: charge 0";
    // Built without the lambda to use its own threshold: "37.5" is read as 37, so a charge of 37
    // reaches it.
    EXPECT_TRUE(trigger::powerHolds(Value::dictionary({{"BatteryThreshold", "37.5"}}), 37, false)) << "integer part";
}

// Devices are keyed by name followed by serial; usbMatchKey drops spaces and the brackets of a
// trailing serial, and a text with no serial repeats itself, which matches a device whose serial
// equals its name.
TEST_F(Criteria, UsbDevices) {
    const auto devices = trigger::usbDevicesOf({
        {"StickStick", Value::dictionary({{"Name", "Stick"}, {"Serial", "Stick"}})},
        {"Key DriveAB12", Value::dictionary({{"Name", "Key Drive"}, {"Serial", "AB12"}})},
        {"Cam (HD)X1", Value::dictionary({{"Name", "Cam (HD)"}, {"Serial", "X1"}})},
    });
    EXPECT_EQ(trigger::usbMatchKey("Stick"), "StickStick");
    EXPECT_EQ(trigger::usbMatchKey("Key Drive (AB12)"), "KeyDriveAB12");
    EXPECT_TRUE(trigger::usbDeviceHolds("Stick", devices));
    EXPECT_TRUE(trigger::usbDeviceHolds("Key Drive (AB12)", devices));
    EXPECT_TRUE(trigger::usbDeviceHolds("Cam (HD) (X1)", devices)) << "a name with parentheses matches by its title";
    // The right name with a wrong serial does not match.
    EXPECT_FALSE(trigger::usbDeviceHolds("Key Drive (ZZ99)", devices));
    EXPECT_FALSE(trigger::usbDeviceHolds("Stick", {}));
}

TEST_F(Criteria, AudioCpuAndIdle) {
    // With the built-in flag set, the stored "Speakers" holds only without headphones and
    // "Headphones" only with them, whatever name the device reports; any other stored name must
    // equal the current device's name.
    const trigger::AudioOutputTexts texts{"Speakers", "Headphones"};
    // stored, current device, is it the built-in output, headphones plugged in
    EXPECT_TRUE(trigger::audioOutputHolds("USB DAC", "USB DAC", false, true, texts));
    EXPECT_TRUE(trigger::audioOutputHolds("Speakers", "Built-in Output", true, false, texts));
    EXPECT_TRUE(trigger::audioOutputHolds("Speakers", "Family 17h HD Audio Controller Analog Stereo", true, false, texts))
        << "the built-in output under whatever name the machine gives it";
    EXPECT_FALSE(trigger::audioOutputHolds("Speakers", "Built-in Output", true, true, texts));
    EXPECT_TRUE(trigger::audioOutputHolds("Headphones", "Analoges Stereo", true, true, texts));
    EXPECT_FALSE(trigger::audioOutputHolds("Headphones", "USB DAC", false, true, texts));
    EXPECT_FALSE(trigger::audioOutputHolds("Speakers", "Built-in Audio Analog Stereo", false, false, texts))
        << "a name alone does not make an output the built-in one";
    // An empty current device name matches no stored name.
    EXPECT_FALSE(trigger::audioOutputHolds("USB DAC", "", false, false, texts));

    // Both comparisons are strict: 50.0 against 50 holds under neither 0 nor 1, while 50.5 holds
    // under 0 and 49.5 under 1.
    EXPECT_FALSE(trigger::cpuHolds(0, 50.0f, 50));
    EXPECT_FALSE(trigger::cpuHolds(1, 50.0f, 50));
    EXPECT_TRUE(trigger::cpuHolds(0, 50.5f, 50));
    EXPECT_TRUE(trigger::cpuHolds(1, 49.5f, 50));

    // The boundary falls at 300 for 5, so the third argument is compared after multiplying by 60:
    // under 0, 301 holds and 300 does not; under 1, 299 holds; under 2 there is no answer at all.
    EXPECT_EQ(trigger::idleHolds(0, 301, 5), std::optional<bool>(true));
    EXPECT_EQ(trigger::idleHolds(0, 300, 5), std::optional<bool>(false));
    EXPECT_EQ(trigger::idleHolds(1, 299, 5), std::optional<bool>(true));
    EXPECT_EQ(trigger::idleHolds(2, 299, 5), std::nullopt);
}

}  // namespace
