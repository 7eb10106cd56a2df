#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"

// Stand-ins for the operations and helper objects of areas that are built
// later: the status menu and windows, the session features and the trigger
// engine. Each stand-in does the least the core relies on and records that it
// was called, so the core can be built and tested before its neighbours. The
// issue that builds an area replaces its stand-ins here with the real thing
// in the area's own files, and removes them from this list.
//
// The stand-in operations of the controller are declared in AppDelegate.h
// under "app/StandIns.cpp" and defined in app/StandIns.cpp; stand-ins of
// launch steps live in interface/LaunchStandIns.cpp. None remain today.

// What the stand-ins were asked: how often each was called, and the latest
// calls in order with a short detail (the arguments that matter).
class StandInCalls {
public:
    struct Call {
        std::string name;
        std::string detail;
    };

    // The history keeps the latest calls only, so a long run stays small.
    static constexpr std::size_t kHistoryLimit = 512;

    void record(std::string_view name, std::string detail = {});
    std::size_t count(std::string_view name) const;
    const std::deque<Call>& history() const { return history_; }
    // The latest call of that name; nullptr when there was none in the history.
    const Call* last(std::string_view name) const;
    void clear();

private:
    std::map<std::string, std::size_t, std::less<>> counts_;
    std::deque<Call> history_;
};
