// The options record of "start new session" as a script sends it: lines of
// key=value (values may hold anything but a line break, as many as a record
// carries). The check must refuse or accept without fault, quote at most a
// hundred characters of any value, and hand on only what it accepted.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "features/scripting/ScriptOptions.h"
#include "platform/system/ScriptOptionLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> options;
    while (!input.empty() && options.size() < platform::system::kScriptOptionCount) {
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        const std::size_t equals = line.find('=');
        options[std::string(line.substr(0, equals))] =
            equals == std::string_view::npos ? std::string() : std::string(line.substr(equals + 1));
    }
    const CheckedScriptOptions checked = checkScriptOptions(options);
    // Every control character is escaped; no quoted value runs past its cut.
    for (const char c : checked.record) {
        if (static_cast<unsigned char>(c) < 0x20) std::abort();
    }
    if (checked.record.size() > 2 + options.size() * (2 * 4 * 100 + 12)) std::abort();
    if (checked.refusal.empty()) {
        if (checked.display != "YES" && checked.display != "NO") std::abort();
        if (checked.duration.find_first_not_of("0123456789") != std::string::npos) std::abort();
        if (checked.interval.find_first_not_of("0123456789") != std::string::npos) std::abort();
    }
    return 0;
}
