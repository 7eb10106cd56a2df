#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/CallRecord.h"
#include "platform/system/PowerAssertions.h"

namespace platform {
class Log;
}

namespace platform::sim {

// An in-process assertion registry. It holds this process's assertions in a
// list (nothing reaches the operating system) and lists them together with
// assertions of other processes that a test puts in place. With a log, every
// creation and release is written to it: the host uses this form until it
// can hold real inhibitors.
class SimPowerAssertions : public system::PowerAssertions {
public:
    explicit SimPowerAssertions(std::int32_t pid = 4242, std::string processName = "Korvane",
                                Log* log = nullptr);

    std::optional<system::AssertionId> create(system::AssertionType type, std::string_view name,
                                              std::uint32_t level) override;
    bool release(system::AssertionId id) override;
    std::optional<std::vector<system::ProcessAssertions>> assertionsByProcess() const override;

    // This process's held assertions, oldest first.
    const std::vector<system::AssertionRecord>& held() const { return held_; }
    bool isHeld(std::string_view name) const;

    // Every later creation is refused while set.
    void setCreateFails(bool fails) { createFails_ = fails; }
    // The listing cannot be read while set.
    void setListingFails(bool fails) { listingFails_ = fails; }
    // Assertions of other processes, shown in the listing.
    void setOtherProcesses(std::vector<system::ProcessAssertions> processes) { others_ = std::move(processes); }

    const CallRecord& record() const { return record_; }

private:
    std::int32_t pid_;
    std::string processName_;
    Log* log_;
    std::vector<system::AssertionRecord> held_;
    std::vector<system::ProcessAssertions> others_;
    system::AssertionId nextId_ = 1;
    bool createFails_ = false;
    bool listingFails_ = false;
    CallRecord record_;
};

}  // namespace platform::sim
