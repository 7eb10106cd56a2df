// The statistics' sums on an arbitrary stored value: the recorded sessions of
// a "Session Durations" value, their average, and a stored total with a
// session added. Under the undefined-behaviour
// sanitizer any signed overflow ends the run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "features/statistics/StatisticsArithmetic.h"
#include "platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto stored = platform::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!stored) return -1;
    const auto durations = recordedDurations((*stored)["Session Durations"]);
    const int64_t average = durations ? sumOf(*durations).average() : 0;
    const int64_t total = (*stored)["Total Session Run Time"].integerOr(0);
    for (const int64_t seconds : {average, int64_t{1}, std::numeric_limits<int64_t>::max()}) {
        bool saturated = false;
        const int64_t sum = addedToTotal(total, seconds, &saturated);
        if (saturated && sum != std::numeric_limits<int64_t>::max() && sum != std::numeric_limits<int64_t>::min()) {
            std::abort();
        }
    }
    return 0;
}
