#pragma once

// korvane-ctl run as the separate process a shell would run, against a
// session bus; bounded.

#include <string>
#include <utility>
#include <vector>

#include "tests/platform/host/RunProgram.h"

inline ProgramResult ctl(const std::string& sessionBus, std::vector<std::string> args, std::vector<std::string> more = {}) {
    args.insert(args.begin(), KORV_CTL_PATH);
    more.push_back("DBUS_SESSION_BUS_ADDRESS=" + sessionBus);
    return runProgram(std::move(args), std::move(more));
}
