/*
 * Wraps the in-process assertion list so that each create, release and listing is noted in a call
 * record. Test switches can refuse creations or the listing, and a notice is posted when the
 * system's block grant changes.
 */
#include "platform/sim/SimPowerAssertions.h"

#include "platform/foundation/Format.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform::sim {

SimPowerAssertions::SimPowerAssertions(std::int32_t pid, std::string processName, Log* log)
    : InProcessPowerAssertions(pid, std::move(processName), log) {}

std::optional<system::AssertionId> SimPowerAssertions::create(system::AssertionType type, std::string_view name,
                                                              std::uint32_t level) {
    const std::string typeName(system::assertionTypeName(type));
    // Noted before the refusal check, so a refused creation is recorded like one that succeeds:
    // the word create, the type's name, the quoted name and the level.
    record_.note(platform::format("create %@ \"%@\" %u", {typeName, name, level}));
    if (createFails_) {
        return std::nullopt;
    }
    return InProcessPowerAssertions::create(type, name, level);
}

bool SimPowerAssertions::release(system::AssertionId id) {
    record_.note(platform::format("release %u", {id}));
    return InProcessPowerAssertions::release(id);
}

std::optional<std::vector<system::ProcessAssertions>> SimPowerAssertions::assertionsByProcess() const {
    record_.note("assertionsByProcess");
    if (listingFails_) {
        return std::nullopt;
    }
    // The listing carries the other processes a test set, beside this process's own assertions.
    return listingWith(others_);
}

void SimPowerAssertions::setSystemBlockWithheld(bool withheld, NotificationCenter& notices) {
    // Setting the current value again posts nothing; only a real change is posted.
    if (withheld == blockWithheld_) return;
    blockWithheld_ = withheld;
    notices.post(std::string(system::kSystemBlockGrantChangedNotification));
}

}  // namespace platform::sim
