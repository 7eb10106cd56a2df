#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::system {

// Identifies a held power assertion; 0 never names one.
using AssertionId = std::uint32_t;

// What an assertion keeps the machine from doing while it is held.
enum class AssertionType { PreventUserIdleSystemSleep, PreventUserIdleDisplaySleep };

// The name under which the system and other processes list the type.
constexpr std::string_view assertionTypeName(AssertionType type) {
    return type == AssertionType::PreventUserIdleSystemSleep ? "PreventUserIdleSystemSleep"
                                                              : "PreventUserIdleDisplaySleep";
}

// The level at which an assertion is on.
inline constexpr std::uint32_t kAssertionLevelOn = 255;

// One assertion as the system lists it.
struct AssertionRecord {
    std::string processName;
    std::string type;  // "PreventUserIdleSystemSleep", or another process's own type name
    std::string name;  // the name given at creation
    std::uint32_t level = kAssertionLevelOn;
    AssertionId id = 0;

    bool operator==(const AssertionRecord&) const = default;
};

// The assertions of one process, in the order it created them.
struct ProcessAssertions {
    std::int32_t pid = 0;
    std::vector<AssertionRecord> assertions;

    bool operator==(const ProcessAssertions&) const = default;
};

// Named power assertions: held until released (or until the process ends).
class PowerAssertions {
public:
    virtual ~PowerAssertions() = default;

    // Creates a named assertion of the type at the level; the new id, or
    // nullopt when the system refused.
    virtual std::optional<AssertionId> create(AssertionType type, std::string_view name, std::uint32_t level) = 0;
    // Releases a held assertion; false when the system did not know the id.
    virtual bool release(AssertionId id) = 0;
    // Every process holding assertions, by ascending process id; nullopt when
    // the listing cannot be read.
    virtual std::optional<std::vector<ProcessAssertions>> assertionsByProcess() const = 0;
};

}  // namespace platform::system
