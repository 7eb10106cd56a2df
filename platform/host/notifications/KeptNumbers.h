#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::host {

// The notification server's numbers of the notifications still shown, kept in
// a small file so that a run that ends without closing them (a crash, a kill)
// leaves them to the next one. A number names a notification of one server
// only: the connection that held the server's name (its unique name, never
// given again on that bus) on one bus (the bus's own id, new at each start
// of the bus).
struct KeptNumbers {
    std::string bus;
    std::string server;
    std::vector<std::uint32_t> numbers;

    bool operator==(const KeptNumbers&) const = default;
};

// The numbers kept in the file: nullopt when there is none, or when it is not
// a regular file of this user (a link is not followed) or not in the form
// keepNumbers writes.
std::optional<KeptNumbers> readKeptNumbers(const std::filesystem::path& file);

// Replaces the file's content at once (readers see the old or the new one; a
// link in its place is replaced, never followed); without numbers the file is
// removed. False, with the reason, when that failed.
bool keepNumbers(const std::filesystem::path& file, const KeptNumbers& kept, std::string* problem = nullptr);

}  // namespace platform::host
