/*
 * Reads the X display's monitors through a connection of its own and turns each into a connector.
 * Each connector takes its first output's id and name, its place and size, and whether it is
 * mirrored. openRandrMonitors opens and checks the connection and returns a reader that holds it.
 * Each call of the reader asks the server anew and orders the result, primary monitor first.
 */
#include "platform/host/displays/RandrMonitors.h"

#include <algorithm>
#include <memory>

#include "platform/host/x11/XConnectionLoss.h"
#include "platform/host/x11/XDisplayOpening.h"

// Last: the X headers define macros (Bool, None) that clash with our names.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace platform::host {

namespace {

std::string outputName(Display* display, XRRScreenResources* resources, RROutput output) {
    XRROutputInfo* info = resources ? XRRGetOutputInfo(display, resources, output) : nullptr;
    // The name is copied with its given length, not up to a terminator.
    std::string name = info && info->name ? std::string(info->name, static_cast<size_t>(info->nameLen)) : "";
    if (info) XRRFreeOutputInfo(info);
    return name;
}

std::vector<DisplayConnector> readMonitors(Display* display) {
    if (x11::serverGone()) return {};
    const Window root = DefaultRootWindow(display);
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    std::vector<DisplayConnector> connectors;
    std::vector<bool> primary;
    for (int i = 0; monitors && i < count; ++i) {
        const XRRMonitorInfo& monitor = monitors[i];
        DisplayConnector connector;
        // A monitor with no outputs takes its name atom as id and gets an empty name.
        connector.id = monitor.noutput > 0 ? static_cast<system::DisplayId>(monitor.outputs[0])
                                           : static_cast<system::DisplayId>(monitor.name);
        connector.name = monitor.noutput > 0 ? outputName(display, resources, monitor.outputs[0]) : "";
        connector.builtin = isPanelName(connector.name);
        connector.mirrored = monitor.noutput > 1;
        connector.width = monitor.width;
        connector.height = monitor.height;
        connector.origin = std::pair{monitor.x, monitor.y};
        connectors.push_back(std::move(connector));
        primary.push_back(monitor.primary != 0);
    }
    if (resources) XRRFreeScreenResources(resources);
    if (monitors) XRRFreeMonitors(monitors);
    for (DisplayConnector& a : connectors) {
        for (const DisplayConnector& b : connectors) {
            // The same top-left corner and size mark both monitors of the pair, since each is
            // checked against every other: two 1920x1080 monitors at 0,0 are both mirrored.
            if (&a != &b && a.origin == b.origin && a.width == b.width && a.height == b.height) a.mirrored = true;
        }
    }
    // The primary monitor holds the menu bar; the others follow from left to right.
    std::vector<size_t> order(connectors.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indices are sorted so primary stays matched to connectors, and the sort is stable so
    // monitors at the same x keep the server's order. A primary at x 1920 with others at 3840 and
    // 0 gives primary, 0, 3840.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (primary[a] != primary[b]) return static_cast<bool>(primary[a]);
        return connectors[a].origin->first < connectors[b].origin->first;
    });
    std::vector<DisplayConnector> sorted;
    for (const size_t i : order) sorted.push_back(connectors[i]);
    return sorted;
}

}  // namespace

std::optional<ConnectorDisplays::Reader> openRandrMonitors() {
    std::shared_ptr<Display> display(x11::openDisplay(), [](Display* d) {
        if (d) XCloseDisplay(d);
    });
    if (!display) return std::nullopt;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display.get(), &eventBase, &errorBase) ||
        !XRRQueryVersion(display.get(), &major, &minor) || major < 1 || (major == 1 && minor < 5)) {
        return std::nullopt;
    }
    return [display] { return readMonitors(display.get()); };
}

}  // namespace platform::host
