#pragma once

// The real program's own desktop: an X display, private buses with the given
// mocked services and a home folder whose preferences skip the welcome
// window (or hold what the test gives, or nothing).

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/XvfbDisplay.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "tests/platform/host/desktop/RunningKorvane.h"
#include "tests/platform/host/desktop/TopLevelTitles.h"

struct ProgramOnDesktop {
    static constexpr const char* kNoWelcomeWindow = "<key>Show Welcome Window</key><integer>0</integer>";

    // preferences: the entries of the preferences file written before any
    // start; nullptr writes no file.
    explicit ProgramOnDesktop(std::initializer_list<const char*> services, const char* preferences = kNoWelcomeWindow)
        : buses(services) {
        if (preferences != nullptr) writePreferences(home, preferences);
    }

    bool ready() const { return display.ready() && buses.ready(); }

    // Starts the program on this desktop, with more environment and a runner
    // as RunningKorvane takes them.
    std::unique_ptr<RunningKorvane> start(std::vector<std::string> more = {},
                                          std::vector<std::string> runner = {}) const {
        more.insert(more.begin(), "DISPLAY=" + display.name());
        return std::make_unique<RunningKorvane>(home, buses.systemAddress(), buses.sessionAddress(), more,
                                                std::move(runner));
    }

    // Whether a window of that title is on the display within the time (looked
    // at once at least).
    bool showsWithin(const std::string& title, std::chrono::milliseconds limit) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        do {
            const auto titles = topLevelTitles(display.name());
            if (std::find(titles.begin(), titles.end(), title) != titles.end()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    XvfbDisplay display;
    DesktopBuses buses;
    TemporaryFolder home;
};
