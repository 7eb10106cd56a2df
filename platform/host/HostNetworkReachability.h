#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/system/NetworkReachability.h"

namespace platform {
class Log;
class NotificationCenter;
class RunLoop;
}  // namespace platform

namespace platform::host {

// The internet connection of this machine, read below a root folder: the
// interface of the default IPv4 route (/proc/net/route), cellular when the
// kernel calls it a WWAN device (/sys/class/net/<name>/uevent) or its name
// is a modem's ("ww...", "rmnet...").
//
// Changes come from the kernel's routing socket (links, addresses and routes
// of both families), which the main loop watches; each burst of messages
// becomes one notification. The watch ends when the notifier stops or goes.
class HostNetworkReachability : public system::NetworkReachability {
public:
    // Opens a descriptor that becomes readable at every change of the
    // network; -1 when it cannot be opened.
    using ChangeSource = std::function<int()>;

    HostNetworkReachability(std::filesystem::path root, RunLoop& runLoop, NotificationCenter& center, Log& log,
                            ChangeSource source = openRoutingSocket);
    ~HostNetworkReachability() override;
    HostNetworkReachability(const HostNetworkReachability&) = delete;
    HostNetworkReachability& operator=(const HostNetworkReachability&) = delete;

    system::InternetConnection currentConnection() const override;
    bool startNotifier() override;
    void stopNotifier() override;
    bool isNotifying() const override { return changes_ >= 0; }

    // A change that another source heard of (a service's late answer about
    // the network): posted as the kernel's are, while notifying.
    void announceChange();

    // The kernel's routing socket, subscribed to link, address and route changes.
    static int openRoutingSocket();

private:
    void readChanges();

    std::filesystem::path root_;
    RunLoop& runLoop_;
    NotificationCenter& center_;
    Log& log_;
    ChangeSource source_;
    int changes_ = -1;  // the change source's descriptor, open while notifying
    uint64_t watch_ = 0;
};

// Whether the interface is a cellular modem's, from its name and its kernel
// description (the uevent file's text; may be empty).
bool isCellularInterface(std::string_view name, std::string_view uevent);

}  // namespace platform::host
