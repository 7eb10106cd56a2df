/*
 * Builds one KorvSession on simulated power assertions, a simulated closed-display switch, a
 * capturing log, a virtual clock, a UTC calendar and a string table. Its preferences file and
 * Support folder sit in a fresh temporary folder, which the destructor deletes. The session is
 * declared last, so it is built after every service it is handed and destroyed before them.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/KorvSession.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/SimClosedDisplaySwitch.h"
#include "platform/sim/SimPowerAssertions.h"

// A session record on simulated services, in UTC, with a temporary
// application-support folder and the English unit abbreviations.
struct SessionHarness {
    SessionHarness() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korv-session-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside pattern's own buffer; if it fails, folder stays an
        // empty path.
        folder = ::mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern) : std::filesystem::path();
        defaults = std::make_unique<platform::UserDefaults>(folder / "prefs.plist", log);
        // These are the unit abbreviations and no-end texts that the formatting tests expect to
        // see.
        strings.set("duration_abbrv_hours_h", "h");
        strings.set("duration_abbrv_minutes_m", "m");
        strings.set("duration_abbrv_seconds_s", "s");
        strings.set("session_time_remain_infin", "No end time");
        strings.set("session_time_remain_dwnld", "Until the download completes");
        session = std::make_unique<KorvSession>(KorvSession::Services{
            assertions, closedDisplay, *defaults, log, strings, clock, calendar, folder / "Support"});
    }
    ~SessionHarness() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    // Capture keeps the lines so tests can query them with contains and lines.
    platform::Log log{platform::Log::Sink::Capture};
    platform::VirtualClock clock;  // 2024-01-01 00:00:00 UTC
    platform::Calendar calendar{"UTC"};
    platform::StringsTable strings;
    platform::sim::SimPowerAssertions assertions;
    platform::sim::SimClosedDisplaySwitch closedDisplay;
    std::unique_ptr<platform::UserDefaults> defaults;
    std::unique_ptr<KorvSession> session;
};
