#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/CallRecord.h"
#include "platform/system/InProcessPowerAssertions.h"
#include "platform/system/SystemBlockGrant.h"

namespace platform {
class Log;
class NotificationCenter;
}

namespace platform::sim {

// The in-process assertion list, with what a test sets: refused creations,
// an unreadable listing, and the assertions of other processes beside this
// one's, and a system that withholds its block. Every call is recorded.
class SimPowerAssertions : public system::InProcessPowerAssertions, public system::SystemBlockGrant {
public:
    explicit SimPowerAssertions(std::int32_t pid = 4242, std::string processName = "Korvane",
                                Log* log = nullptr);

    std::optional<system::AssertionId> create(system::AssertionType type, std::string_view name,
                                              std::uint32_t level) override;
    bool release(system::AssertionId id) override;
    std::optional<std::vector<system::ProcessAssertions>> assertionsByProcess() const override;

    // Every later creation is refused while set.
    void setCreateFails(bool fails) { createFails_ = fails; }
    // The listing cannot be read while set.
    void setListingFails(bool fails) { listingFails_ = fails; }
    // Assertions of other processes, shown in the listing.
    void setOtherProcesses(std::vector<system::ProcessAssertions> processes) { others_ = std::move(processes); }
    // The system withholds (true) or grants its block; the change is posted
    // on notices as the host posts it.
    void setSystemBlockWithheld(bool withheld, NotificationCenter& notices);
    bool systemBlockWithheld() const override { return blockWithheld_; }

    const CallRecord& record() const { return record_; }

private:
    std::vector<system::ProcessAssertions> others_;
    bool createFails_ = false;
    bool listingFails_ = false;
    bool blockWithheld_ = false;
    CallRecord record_;
};

}  // namespace platform::sim
