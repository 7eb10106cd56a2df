/*
 * Builds every simulated service a KorvValues needs and hands them to one KorvValues, so a test
 * can change a service and read the probe at once.
 */
#pragma once

#include <memory>

#include "core/KorvValues.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/sim/SimAudioOutput.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimInputActivity.h"
#include "platform/sim/SimInterfaceAddresses.h"
#include "platform/sim/SimLoginSession.h"
#include "platform/sim/SimMachineModel.h"
#include "platform/sim/SimNetworkConfiguration.h"
#include "platform/sim/SimPowerAssertions.h"
#include "platform/sim/SimPowerSources.h"
#include "platform/sim/SimProcessorLoad.h"
#include "platform/sim/SimWifiNetwork.h"

// The probes on simulated services in their neutral state, in UTC, with
// English unit names.
struct ValuesHarness {
    // Fills the unit strings, for example "gen_use_day" to "day" and "gen_use_days" to "days",
    // plus the CPU error label.
    ValuesHarness() {
        for (const char* unit : {"day", "hour", "minute", "second"}) {
            strings.set(std::string("gen_use_") + unit, unit);
            strings.set(std::string("gen_use_") + unit + "s", std::string(unit) + "s");
        }
        strings.set("trig_crit_lbl_cpu_error", "CPU load unavailable");
        // The services are listed in the order of the Services fields. The members are all built
        // before this body runs.
        values = std::make_unique<KorvValues>(KorvValues::Services{
            interfaces, wifi, network, displays, loginSession, powerSources, assertions, input, processors, audio,
            machine, calendar, clock, strings, log});
    }

    // Log output is captured so tests can search it with contains.
    platform::Log log{platform::Log::Sink::Capture};
    platform::VirtualClock clock;  // 2024-01-01 00:00:00 UTC
    platform::Calendar calendar{"UTC"};
    platform::StringsTable strings;
    platform::sim::SimInterfaceAddresses interfaces;
    platform::sim::SimWifiNetwork wifi;
    platform::sim::SimNetworkConfiguration network;
    platform::sim::SimDisplays displays;
    platform::sim::SimLoginSession loginSession;
    platform::sim::SimPowerSources powerSources;
    platform::sim::SimPowerAssertions assertions;
    platform::sim::SimInputActivity input;
    platform::sim::SimProcessorLoad processors;
    platform::sim::SimAudioOutput audio;
    platform::sim::SimMachineModel machine;
    // Declared last, so it is built after and destroyed before the services passed to it.
    std::unique_ptr<KorvValues> values;
};
