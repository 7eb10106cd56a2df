/*
 * Follows the window manager's EWMH root properties and reports windowed applications to the
 * workspace. open opens a display, listens for property changes on the root window, announces the
 * first reading quietly, and watches the connection on the run loop. readEvents drains events;
 * when the client list or the active window changed, it reads the state at once and posts take
 * through a weak pointer. take announces new process numbers, terminates ones that vanished, and
 * moves the frontmost application when the active window changes.
 */
#include "platform/host/apps/EwmhApplications.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/host/SmallFiles.h"
#include "platform/host/x11/XConnectionLoss.h"
#include "platform/host/x11/XDisplayOpening.h"
#include "platform/ui/RunningApplication.h"
#include "platform/ui/Workspace.h"

// Last: the X headers define macros (Bool, None) that clash with our names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform::host {

namespace {

// The 32-bit items of a property (returned as longs by Xlib).
std::vector<unsigned long> cardinals(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    const Atom property = XInternAtom(display, name, False);
    // Reads up to 4096 items of the requested type; a missing property or a format other than 32
    // bits gives an empty list.
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        // Xlib returns format-32 items as longs, so they are copied as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
}

// 0 when the window does not give _NET_WM_PID.
int processOf(Display* display, Window window) {
    const auto pid = cardinals(display, window, "_NET_WM_PID", XA_CARDINAL);
    return pid.empty() ? 0 : static_cast<int>(pid.front());
}

std::string nameOf(Display* display, Window window, int pid) {
    XClassHint hint{};
    std::string name;
    if (XGetClassHint(display, window, &hint)) {
        if (hint.res_class) name = hint.res_class;
        if (hint.res_class) XFree(hint.res_class);
        if (hint.res_name) XFree(hint.res_name);
    }
    // Without a class hint, the name falls back to the process's comm file, capped at 256 bytes.
    if (name.empty()) name = readTrimmed("/proc/" + std::to_string(pid) + "/comm", 256).value_or("");
    return name;
}

}  // namespace

WindowedApplications readWindowedApplications(Display* display) {
    WindowedApplications now;
    const Window root = DefaultRootWindow(display);
    // This program's own windows are no application it could wait for.
    std::set<int> seen{static_cast<int>(::getpid())};
    for (const unsigned long window : cardinals(display, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
        const int pid = processOf(display, window);
        // Windows without a process number are dropped. A second window of the same process is
        // skipped, so the name comes from its first window.
        if (pid <= 0 || !seen.insert(pid).second) continue;
        now.applications.push_back({pid, nameOf(display, window, pid)});
    }
    const auto active = cardinals(display, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    // An active window of 0 means none is active, so activeWindow and activeProcess keep their
    // defaults.
    if (!active.empty() && active.front() != 0) {
        now.activeWindow = active.front();
        now.activeProcess = processOf(display, active.front());
    }
    return now;
}

std::unique_ptr<EwmhApplications> EwmhApplications::open(ui::Workspace& workspace, RunLoop& loop) {
    Display* display = x11::openDisplay();
    if (!display) return nullptr;
    std::unique_ptr<EwmhApplications> applications(new EwmhApplications(workspace, loop, display));
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    applications->clients_ = XInternAtom(display, "_NET_CLIENT_LIST", False);
    applications->active_ = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const WindowedApplications first = readWindowedApplications(display);
    // The first applications are announced without notifying; take then finds them all in told_
    // and only updates activation.
    for (const WindowedApplication& application : first.applications) applications->tell(application, false);
    applications->take(first);
    EwmhApplications* raw = applications.get();
    applications->watch_ = loop.watch(ConnectionNumber(display), POLLIN, [raw](short) { raw->readEvents(); });
    applications->readEvents();  // what came during the first reading would not wake the loop
    return applications;
}

EwmhApplications::~EwmhApplications() {
    loop_.unwatch(watch_);
    XCloseDisplay(display_);
}

void EwmhApplications::readEvents() {
    // Reading the applications may queue more events, which would not wake the loop.
    for (;;) {
        bool changed = false;
        // Stops draining once the server has gone, rather than blocking in XNextEvent.
        while (!x11::serverGone() && XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == PropertyNotify && (event.xproperty.atom == clients_ || event.xproperty.atom == active_)) {
                changed = true;
            }
        }
        if (!changed) return;
        // The state is read now and captured by value; take runs later on the loop, and only if
        // this object still exists.
        loop_.post([self = std::weak_ptr<EwmhApplications*>(self_), now = readWindowedApplications(display_)] {
            if (auto applications = self.lock()) (*applications)->take(now);
        });
    }
}

void EwmhApplications::tell(const WindowedApplication& application, bool notify) {
    // A process known without windows until now becomes one the user can switch to.
    if (auto known = workspace_.runningApplication(application.processIdentifier)) {
        known->setActivationPolicy(ui::ActivationPolicy::Regular);
        told_[application.processIdentifier] = std::move(known);
        return;
    }
    ui::RunningApplication::Info info;
    info.processIdentifier = application.processIdentifier;
    info.localizedName = application.name;
    told_[application.processIdentifier] = workspace_.applicationLaunched(std::move(info), notify);
}

void EwmhApplications::take(const WindowedApplications& now) {
    std::set<int> running;
    for (const WindowedApplication& application : now.applications) {
        running.insert(application.processIdentifier);
        // Only process numbers not announced yet are told; known ones keep their objects.
        if (!told_.count(application.processIdentifier)) tell(application, true);
    }
    for (auto it = told_.begin(); it != told_.end();) {
        if (running.count(it->first)) {
            ++it;
            continue;
        }
        // Every announced process that is gone is terminated, including ones that were promoted
        // from the workspace's own list.
        workspace_.applicationTerminated(it->first);
        it = told_.erase(it);
    }
    // Activation changes only when the active window differs from the last one; if it stays the
    // same, nothing else happens.
    if (std::exchange(activeWindow_, now.activeWindow) == now.activeWindow) return;
    const auto frontmost = workspace_.frontmostApplication();
    if (const auto active = told_.find(now.activeProcess); active != told_.end()) {
        if (frontmost != active->second) workspace_.activate(*active->second);
    } else if (const auto own = workspace_.runningApplication(static_cast<int>(::getpid()));
               own && now.activeProcess == own->processIdentifier()) {
        // The person took one of this program's windows: it is frontmost,
        // and stops being so once another program's window is active.
        workspace_.activate(*own);
    } else if (frontmost && told_.count(frontmost->processIdentifier())) {
        // When the active window belongs to no announced process and not to this program, the
        // frontmost application is deactivated, but only if this object announced it.
        workspace_.deactivate(*frontmost);
    }
}

}  // namespace platform::host
