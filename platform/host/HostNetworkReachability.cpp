#include "platform/host/HostNetworkReachability.h"

#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/HostNetworkConfiguration.h"
#include "platform/host/SmallFiles.h"

namespace platform::host {

// What the watcher thread shares with the main thread. `open` is read and
// written on the main thread only; `pending` keeps a burst of changes that
// arrives before the main thread ran the last hand-over to one notification.
struct HostNetworkReachability::Delivery {
    std::atomic<bool> pending{false};
    bool open = true;
};

namespace {

constexpr std::size_t kMaxRouteTableBytes = 1u << 20;
constexpr std::size_t kMaxUeventBytes = 1u << 16;

constexpr std::string_view kCannotWatch = "The network cannot be watched on this machine, no network change is reported";
constexpr std::string_view kWatchEnded = "The network watch ended, no further network change is reported";

struct Drained {
    bool changed = false;
    bool ended = false;
};

// Reads everything waiting on the change source.
Drained drain(int fd) {
    Drained result;
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            result.changed = true;
        } else if (count == 0) {
            result.ended = true;  // the source was closed
            return result;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return result;
        } else if (errno == ENOBUFS) {
            result.changed = true;  // the kernel dropped messages: something changed
        } else if (errno != EINTR) {
            result.ended = true;
            return result;
        }
    }
}

// The watcher thread: waits for changes until the stop descriptor is
// signalled or the source ends.
void watchChanges(int changes, int stop, const std::function<void()>& changed, const std::function<void()>& ended) {
    for (;;) {
        pollfd waits[2] = {{changes, POLLIN, 0}, {stop, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            ended();
            return;
        }
        if (waits[1].revents != 0) {
            return;
        }
        if (waits[0].revents != 0) {
            const Drained drained = drain(changes);
            if (drained.changed) changed();
            if (drained.ended) {
                ended();
                return;
            }
        }
    }
}

void closeDescriptor(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

HostNetworkReachability::HostNetworkReachability(std::filesystem::path root, RunLoop& runLoop,
                                                 NotificationCenter& center, Log& log, ChangeSource source)
    : root_(std::move(root)), runLoop_(runLoop), center_(center), log_(log), source_(std::move(source)) {}

HostNetworkReachability::~HostNetworkReachability() { stopNotifier(); }

system::InternetConnection HostNetworkReachability::currentConnection() const {
    const auto table = files::readFile(under(root_, "/proc/net/route"), kMaxRouteTableBytes);
    const auto name = table ? defaultRouteInterface(*table) : std::nullopt;
    if (!name || name->empty()) {
        return system::InternetConnection::None;
    }
    std::string uevent;
    if (name->find('/') == std::string::npos && *name != "." && *name != "..") {
        uevent = files::readFile(under(root_, "/sys/class/net/" + *name + "/uevent"), kMaxUeventBytes).value_or("");
    }
    return isCellularInterface(*name, uevent) ? system::InternetConnection::Cellular
                                              : system::InternetConnection::Network;
}

bool HostNetworkReachability::startNotifier() {
    if (isNotifying()) {
        return true;
    }
    changes_ = source_ ? source_() : -1;
    if (changes_ >= 0) {
        const int flags = ::fcntl(changes_, F_GETFL);
        if (flags < 0 || ::fcntl(changes_, F_SETFL, flags | O_NONBLOCK) < 0) closeDescriptor(changes_);
    }
    if (changes_ >= 0) stop_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (changes_ < 0 || stop_ < 0) {
        closeDescriptor(changes_);
        closeDescriptor(stop_);
        log_.write(kCannotWatch);
        return false;
    }

    auto delivery = std::make_shared<Delivery>();
    RunLoop& loop = runLoop_;
    NotificationCenter& center = center_;
    Log& log = log_;
    auto changed = [&loop, &center, delivery, self = this] {
        if (delivery->pending.exchange(true)) {
            return;
        }
        loop.post([&center, delivery, self] {
            delivery->pending = false;
            if (delivery->open) {
                center.post(std::string(system::kReachabilityChangedNotification), self);
            }
        });
    };
    auto ended = [&loop, &log, delivery] {
        loop.post([&log, delivery] {
            if (delivery->open) log.write(kWatchEnded);
        });
    };
    try {
        watcher_ = std::thread([changes = changes_, stop = stop_, changed, ended] {
            watchChanges(changes, stop, changed, ended);
        });
    } catch (const std::system_error&) {
        closeDescriptor(changes_);
        closeDescriptor(stop_);
        log_.write(kCannotWatch);
        return false;
    }
    delivery_ = std::move(delivery);
    return true;
}

void HostNetworkReachability::stopNotifier() {
    if (!watcher_.joinable()) {
        return;
    }
    delivery_->open = false;
    const std::uint64_t one = 1;
    while (::write(stop_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    watcher_.join();
    closeDescriptor(changes_);
    closeDescriptor(stop_);
    delivery_.reset();
}

int HostNetworkReachability::openRoutingSocket() {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0) {
        return -1;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool isCellularInterface(std::string_view name, std::string_view uevent) {
    if (startsWith(name, "ww") || startsWith(name, "rmnet")) {
        return true;
    }
    std::size_t start = 0;
    while (start < uevent.size()) {
        std::size_t end = uevent.find('\n', start);
        if (end == std::string_view::npos) end = uevent.size();
        if (trim(uevent.substr(start, end - start)) == "DEVTYPE=wwan") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace platform::host
