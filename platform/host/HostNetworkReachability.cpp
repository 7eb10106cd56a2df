/*
 * Classifies the current internet connection from the routing table and the default interface's
 * uevent file, and turns bursts of kernel network messages into reachability notifications.
 * startNotifier opens the change source, makes it non-blocking and registers a loop watch. The
 * watch's callback drains every pending message and posts one notification. stopNotifier and the
 * destructor remove the watch and close the descriptor. A non-negative changes_ is what marks the
 * notifier as running.
 */
#include "platform/host/HostNetworkReachability.h"

#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/HostNetworkConfiguration.h"
#include "platform/host/SmallFiles.h"

namespace platform::host {

namespace {

constexpr std::size_t kMaxRouteTableBytes = 1u << 20;
constexpr std::size_t kMaxUeventBytes = 1u << 16;

constexpr std::string_view kCannotWatch = "The network cannot be watched on this machine, no network change is reported";
constexpr std::string_view kWatchEnded = "The network watch ended, no further network change is reported";

// The outcome of one drain: whether any message or overflow was seen, and whether the source can
// no longer be read.
struct Drained {
    bool changed = false;
    bool ended = false;
};

// Reads everything waiting on the change source.
Drained drain(int fd) {
    Drained result;
    char buffer[8192];
    for (;;) {
        // The loop keeps reading until the descriptor would block, so a whole burst is consumed in
        // one wake-up and yields one notification.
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
    // No default route, or an empty interface name, means no connection at all.
    if (!name || name->empty()) {
        return system::InternetConnection::None;
    }
    std::string uevent;
    // A name with a slash, or one equal to "." or "..", is never spliced into a path; the uevent
    // then stays empty and only the name decides.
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
    // An empty ChangeSource counts the same as a source that failed to open.
    changes_ = source_ ? source_() : -1;
    if (changes_ >= 0) {
        const int flags = ::fcntl(changes_, F_GETFL);
        // If the non-blocking flag cannot be set, the descriptor is closed, because drain relies
        // on EAGAIN to stop reading; without it a read would stall the loop.
        if (flags < 0 || ::fcntl(changes_, F_SETFL, flags | O_NONBLOCK) < 0) closeDescriptor(changes_);
    }
    if (changes_ < 0) {
        log_.write(kCannotWatch);
        return false;
    }
    // The poll events are ignored; every wake-up just drains, and an ended source shows up as a
    // zero-length read.
    watch_ = runLoop_.watch(changes_, POLLIN, [this](short) { readChanges(); });
    return true;
}

void HostNetworkReachability::readChanges() {
    const Drained drained = drain(changes_);
    if (drained.ended) {
        log_.write(kWatchEnded);
        runLoop_.unwatch(watch_);  // an ended source stays readable
        watch_ = 0;
    }
    if (drained.changed) {
        // Last: an observer may stop the notifier.
        center_.post(std::string(system::kReachabilityChangedNotification), this);
    }
}

void HostNetworkReachability::announceChange() {
    // Posted only while running, so a late answer that arrives after stopNotifier is dropped.
    if (isNotifying()) center_.post(std::string(system::kReachabilityChangedNotification), this);
}

void HostNetworkReachability::stopNotifier() {
    if (!isNotifying()) {
        return;
    }
    // The watch is removed before the descriptor closes, so the loop never polls a closed or
    // reused descriptor.
    runLoop_.unwatch(watch_);
    watch_ = 0;
    closeDescriptor(changes_);
}

int HostNetworkReachability::openRoutingSocket() {
    // Already non-blocking and close-on-exec here; startNotifier still sets O_NONBLOCK for sources
    // that do not.
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0) {
        return -1;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    // If binding to the groups fails, the socket is closed and -1 reports that changes cannot be
    // watched.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool isCellularInterface(std::string_view name, std::string_view uevent) {
    // Name prefixes decide first, and otherwise each trimmed line of the uevent text must equal
    // DEVTYPE=wwan exactly; "wwan0" is cellular by its name, "usb0" only if its uevent has that
    // line.
    if (startsWith(name, "ww") || startsWith(name, "rmnet")) {
        return true;
    }
    std::size_t start = 0;
    while (start < uevent.size()) {
        std::size_t end = uevent.find('\n', start);
        // The last line may lack a trailing newline, so it ends at the text's end.
        if (end == std::string_view::npos) end = uevent.size();
        if (trim(uevent.substr(start, end - start)) == "DEVTYPE=wwan") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace platform::host
