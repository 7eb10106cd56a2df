/*
 * Supplies the default-route interface and the DNS servers, read from files below a root folder
 * and, given a bus, from the resolving service. The bus answer arrives asynchronously into
 * resolved_, and heard() records what the files named at that moment. dnsServers prefers that
 * answer only while the files still match that snapshot. After a file change the files win until
 * the next answer comes.
 */
#include "platform/host/HostNetworkConfiguration.h"

#include <algorithm>
#include <cstdint>

#include "platform/foundation/Files.h"
#include "platform/host/SmallFiles.h"
#include "platform/host/network/NetworkTables.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/network/ResolvedNameServers.h"

namespace platform::host {

namespace {

constexpr std::size_t kMaxConfigBytes = 1u << 20;

// The resolving service's local stubs, 127.0.0.53 and 127.0.0.54.
bool isResolvedStub(const system::NetworkAddress& address) {
    return address.family == system::AddressFamily::IPv4 && address.bytes[0] == 127 && address.bytes[1] == 0 &&
           address.bytes[2] == 0 && (address.bytes[3] == 53 || address.bytes[3] == 54);
}

}  // namespace

HostNetworkConfiguration::HostNetworkConfiguration(std::filesystem::path root, dbus::BusConnections* bus,
                                                   std::function<void()> serversHeard)
    : root_(std::move(root)), serversHeard_(std::move(serversHeard)) {
    // Without a bus, resolved_ stays empty and dnsServers always returns what the files say.
    if (bus) {
        resolved_.emplace(dbus::askByCall<std::vector<system::NetworkAddress>>(*bus, dbus::BusKind::System,
                                                                               resolvedNameServersCall(),
                                                                               resolvedNameServers),
                          [this](const Servers& answer) { heard(answer); });
    }
}

void HostNetworkConfiguration::heard(const Servers& answer) {
    // This is taken before the equality check, so even a repeated answer is paired again with the
    // current files and can stand once more after a file change.
    filesAtAnswer_ = filesNameServers();
    // An identical answer does not call serversHeard_, so listeners hear only real differences.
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
        // A missing answer, or files that changed since the answer came, falls through to the
        // files.
        if (answered && files == filesAtAnswer_) return answered;
    }
    return files;
}

HostNetworkConfiguration::Servers HostNetworkConfiguration::filesNameServers() const {
    auto servers = fileNameServers("/etc/resolv.conf");
    // The emptiness check is needed because all_of is true on an empty list. Only a non-empty list
    // made of stubs alone sends the lookup to the upstream file, and if that file cannot be read
    // the stub list is returned as it is.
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

}  // namespace platform::host
