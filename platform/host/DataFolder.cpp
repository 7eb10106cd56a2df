/*
 * Picks the data folder: a non-empty KORV_RESOURCES is taken as given, unchecked; otherwise the
 * first candidate beside the program that holds Localizable.strings.
 */
#include "platform/host/DataFolder.h"

#include <system_error>

namespace platform::host {

std::filesystem::path dataFolder(const files::EnvironmentLookup& env, const std::filesystem::path& program,
                                 const std::filesystem::path& relativeToProgram) {
    if (auto configured = env("KORV_RESOURCES"); configured && !configured->empty()) return *configured;
    if (program.empty()) return {};
    const std::filesystem::path folder = program.parent_path();
    for (const std::filesystem::path& candidate : {folder / relativeToProgram, folder / "share" / "korvane"}) {
        // The error_code form makes an unreadable or missing candidate count as absent instead of
        // throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate / "Localizable.strings", error)) {
            return candidate.lexically_normal();
        }
    }
    return {};
}

}  // namespace platform::host
