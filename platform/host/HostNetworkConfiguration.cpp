#include "platform/host/HostNetworkConfiguration.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/foundation/Files.h"
#include "platform/host/SmallFiles.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/network/ResolvedNameServers.h"

namespace platform::host {

namespace {

constexpr std::size_t kMaxConfigBytes = 1u << 20;

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const auto start = line.find_first_not_of(" \t", pos);
        if (start == std::string_view::npos) {
            break;
        }
        const auto end = line.find_first_of(" \t", start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        pos = end == std::string_view::npos ? line.size() : end;
    }
    return fields;
}

template <typename Fn>
void forEachLine(std::string_view text, Fn fn) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        fn(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

std::optional<std::uint64_t> parseHex(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The resolving service's local stubs, 127.0.0.53 and 127.0.0.54.
bool isResolvedStub(const system::NetworkAddress& address) {
    return address.family == system::AddressFamily::IPv4 && address.bytes[0] == 127 && address.bytes[1] == 0 &&
           address.bytes[2] == 0 && (address.bytes[3] == 53 || address.bytes[3] == 54);
}

}  // namespace

HostNetworkConfiguration::HostNetworkConfiguration(std::filesystem::path root, dbus::BusConnections* bus,
                                                   std::function<void()> serversHeard)
    : root_(std::move(root)), serversHeard_(std::move(serversHeard)) {
    if (bus) {
        resolved_.emplace(dbus::askByCall<std::vector<system::NetworkAddress>>(*bus, dbus::BusKind::System,
                                                                               resolvedNameServersCall(),
                                                                               resolvedNameServers),
                          [this](const Servers& answer) { heard(answer); });
    }
}

void HostNetworkConfiguration::heard(const Servers& answer) {
    filesAtAnswer_ = filesNameServers();
    if (answer == heardLast_) return;
    heardLast_ = answer;
    if (serversHeard_) serversHeard_();
}

std::optional<std::string> HostNetworkConfiguration::primaryService() const {
    const auto table = files::readFile(under(root_, "/proc/net/route"), kMaxConfigBytes);
    return table ? defaultRouteInterface(*table) : std::nullopt;
}

std::optional<std::vector<system::NetworkAddress>> HostNetworkConfiguration::dnsServers() const {
    auto files = filesNameServers();
    if (resolved_) {
        const auto& answered = resolved_->read();
        if (answered && files == filesAtAnswer_) return answered;
    }
    return files;
}

HostNetworkConfiguration::Servers HostNetworkConfiguration::filesNameServers() const {
    auto servers = fileNameServers("/etc/resolv.conf");
    if (servers && !servers->empty() && std::all_of(servers->begin(), servers->end(), isResolvedStub)) {
        if (auto upstream = fileNameServers("/run/systemd/resolve/resolv.conf")) return upstream;
    }
    return servers;
}

std::optional<std::vector<system::NetworkAddress>> HostNetworkConfiguration::fileNameServers(const char* file) const {
    const auto conf = files::readFile(under(root_, file), kMaxConfigBytes);
    if (!conf) {
        return std::nullopt;
    }
    return resolverNameServers(*conf);
}

std::optional<std::string> defaultRouteInterface(std::string_view routeTable) {
    constexpr std::uint64_t kRouteUp = 0x1;
    std::optional<std::string> best;
    std::uint64_t bestMetric = std::numeric_limits<std::uint64_t>::max();
    bool header = true;
    forEachLine(routeTable, [&](std::string_view line) {
        if (header) {  // "Iface Destination Gateway Flags RefCnt Use Metric Mask ..."
            header = false;
            return;
        }
        const auto fields = splitFields(line);
        if (fields.size() < 8) {
            return;
        }
        const auto destination = parseHex(fields[1]);
        const auto flags = parseHex(fields[3]);
        const auto metric = parseInteger(fields[6]);
        const auto mask = parseHex(fields[7]);
        if (!destination || !flags || !metric || !mask || *destination != 0 || *mask != 0 ||
            (*flags & kRouteUp) == 0) {
            return;
        }
        if (!best || static_cast<std::uint64_t>(*metric) < bestMetric) {
            best = std::string(fields[0]);
            bestMetric = static_cast<std::uint64_t>(*metric);
        }
    });
    return best;
}

std::vector<system::NetworkAddress> resolverNameServers(std::string_view resolvConf) {
    std::vector<system::NetworkAddress> servers;
    forEachLine(resolvConf, [&](std::string_view line) {
        const auto fields = splitFields(line);
        if (fields.size() < 2 || fields[0] != "nameserver" || servers.size() >= HostNetworkConfiguration::kMaxNameServers) {
            return;
        }
        // An IPv6 server may carry its link's scope ("fe80::1%eth0").
        std::string_view text = fields[1];
        text = text.substr(0, text.find('%'));
        if (auto address = system::NetworkAddress::parse(text)) {
            servers.push_back(*address);
        }
    });
    return servers;
}

}  // namespace platform::host
