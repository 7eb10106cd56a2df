/*
 * Turns each handed text into one plain path or leaves it out: text shaped like an address must be
 * a file: address on this machine and is unescaped, other text is kept as it is. Empty results are
 * left out and closing slashes trimmed, and both lists keep the handed order.
 */
#include "platform/ui/ChosenPaths.h"

#include <optional>
#include <string_view>

namespace platform::ui {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a file: address ("file:///a/b%20c", "file://localhost/a");
// none for another scheme, another host or a broken escape.
std::optional<std::string> pathOfAddress(std::string_view address) {
    constexpr std::string_view kScheme = "file://";
    if (address.size() < kScheme.size() ||
        std::string_view(address.data(), kScheme.size()) != kScheme) {
        return std::nullopt;
    }
    address.remove_prefix(kScheme.size());
    const auto slash = address.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = address.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    address.remove_prefix(slash);
    std::string path;
    for (size_t i = 0; i < address.size(); ++i) {
        if (address[i] != '%') {
            path += address[i];
            continue;
        }
        // An escape needs two hex digits after the percent: "%20" adds a space, while "%2" at the
        // end or "%zz" fails the whole address.
        const int high = i + 2 < address.size() ? hexDigit(address[i + 1]) : -1;
        const int low = i + 2 < address.size() ? hexDigit(address[i + 2]) : -1;
        if (high < 0 || low < 0) return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

bool isAddress(std::string_view handed) {
    const auto colon = handed.find(':');
    const auto slash = handed.find('/');
    return colon != std::string_view::npos && colon > 0 && (slash == std::string_view::npos || colon < slash);
}

}  // namespace

ChosenPaths chosenPaths(const std::vector<std::string>& handed) {
    ChosenPaths chosen;
    for (const std::string& each : handed) {
        std::optional<std::string> path = isAddress(each) ? pathOfAddress(each) : std::optional<std::string>(each);
        if (!path || path->empty()) {
            chosen.leftOut.push_back(each);
            continue;
        }
        // Closing slashes are dropped but a lone "/" stays: "/a//" becomes "/a".
        while (path->size() > 1 && path->back() == '/') {
            path->pop_back();
        }
        chosen.paths.push_back(std::move(*path));
    }
    return chosen;
}

}  // namespace platform::ui
