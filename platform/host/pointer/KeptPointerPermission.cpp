/*
 * Keeps the portal's pointer permission in a small file of the program's own, read and written
 * through readOwnFile and writeOwnFile, at most 4096 bytes. Reading trims the content and takes it
 * only as non-empty valid UTF-8 without control characters; anything else is unlinked and logged,
 * so the next start asks the person again. Writing adds a newline after the token. Failures are
 * only logged, never returned.
 */
#include "platform/host/pointer/KeptPointerPermission.h"

#include <algorithm>
#include <string_view>
#include <unistd.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/Utf8Scan.h"
#include "platform/host/SmallFiles.h"
#include "platform/host/files/OwnSmallFiles.h"

namespace platform::host {

namespace {

// A portal's token is short; a larger file is none of ours.
constexpr std::size_t kMostPermissionBytes = 4096;

// The byte is cast to unsigned so UTF-8 bytes above 0x7f pass; "ab\ncd" is refused, since '\n' is
// 0x0a.
bool isOneLineOfText(std::string_view text) {
    return !text.empty() && isValidUtf8(text) &&
           std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

std::optional<std::string> readKeptPointerPermission(const std::filesystem::path& file, Log& log) {
    std::string problem;
    const auto content = readOwnFile(file, kMostPermissionBytes, &problem);
    if (!content) {
        // No content with no problem given is left unlogged.
        if (!problem.empty()) {
            log.write("The kept permission to move the pointer (" + file.string() + ") is not read: " + problem);
        }
        return std::nullopt;
    }
    // Trimmed first, so the newline keepPointerPermission writes after the token is not taken for
    // a control character.
    const std::string permission(trim(*content));
    if (isOneLineOfText(permission)) return permission;
    // Left there, it would keep the desktop from restoring the permission at every start.
    ::unlink(file.c_str());
    log.write("The kept permission to move the pointer (" + file.string() +
              ") was not valid text and was removed; the desktop asks again");
    return std::nullopt;
}

void keepPointerPermission(const std::filesystem::path& file, const std::string& permission, Log& log) {
    std::string problem;
    if (!writeOwnFile(file, permission + "\n", &problem)) {
        log.write("The permission to move the pointer could not be kept for the next launch: " + problem);
    }
}

}  // namespace platform::host
