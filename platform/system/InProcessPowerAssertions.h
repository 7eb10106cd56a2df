#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/PowerAssertions.h"

namespace platform {
class Log;
}

namespace platform::system {

// This process's assertions kept in a list: nothing reaches the operating
// system, so they keep nothing awake. The listing shows them under this
// process. With a log, every creation and release is written to it.
class InProcessPowerAssertions : public PowerAssertions {
public:
    explicit InProcessPowerAssertions(std::int32_t pid, std::string processName, Log* log = nullptr);

    std::optional<AssertionId> create(AssertionType type, std::string_view name, std::uint32_t level) override;
    bool release(AssertionId id) override;
    std::optional<std::vector<ProcessAssertions>> assertionsByProcess() const override;

    // This process's held assertions, oldest first.
    const std::vector<AssertionRecord>& held() const { return held_; }
    bool isHeld(std::string_view name) const;

protected:
    // The listing with the assertions of other processes beside this one's.
    std::vector<ProcessAssertions> listingWith(std::vector<ProcessAssertions> others) const;

private:
    std::int32_t pid_;
    std::string processName_;
    Log* log_;
    std::vector<AssertionRecord> held_;
    AssertionId nextId_ = 1;
};

}  // namespace platform::system
