/*
 * Answers the display queries from a list of displays that a test sets, and notes each query by
 * name in a CallRecord so a test can check which ones were asked. The main display is the first
 * entry. Lookups by id scan the list and treat an unknown id as neither built-in nor mirrored.
 */
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/sim/CallRecord.h"
#include "platform/system/Displays.h"

namespace platform::sim {

// Displays as set by a test; none by default, as on a machine without a
// display server.
class SimDisplays : public system::Displays {
public:
    struct Display {
        system::DisplayId id = 0;
        bool builtin = false;
        bool mirrored = false;
    };

    std::optional<system::DisplayId> mainDisplay() const override {
        record_.note("mainDisplay");
        // With no displays there is no main display, rather than an id of 0.
        if (screens_.empty()) {
            return std::nullopt;
        }
        return screens_.front().id;
    }
    std::vector<system::DisplayId> screens() const override {
        record_.note("screens");
        std::vector<system::DisplayId> ids;
        for (const auto& display : screens_) {
            ids.push_back(display.id);
        }
        return ids;
    }
    bool isBuiltin(system::DisplayId id) const override {
        record_.note("isBuiltin");
        const Display* display = find(id);
        return display != nullptr && display->builtin;
    }
    bool isInMirrorSet(system::DisplayId id) const override {
        record_.note("isInMirrorSet");
        const Display* display = find(id);
        return display != nullptr && display->mirrored;
    }

    // The first display is the main one.
    void setScreens(std::vector<Display> screens) { screens_ = std::move(screens); }
    const CallRecord& record() const { return record_; }

private:
    const Display* find(system::DisplayId id) const {
        // A linear search returns the first entry with a matching id, so later entries with a
        // duplicate id are never found.
        const auto it = std::find_if(screens_.begin(), screens_.end(), [id](const auto& d) { return d.id == id; });
        return it == screens_.end() ? nullptr : &*it;
    }

    // Order matters here: mainDisplay answers with the entry at index 0.
    std::vector<Display> screens_;
    CallRecord record_;
};

}  // namespace platform::sim
