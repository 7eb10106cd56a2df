#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

typedef struct _XDisplay Display;

namespace platform {
class RunLoop;
}

namespace platform::ui {
class RunningApplication;
class Workspace;
}  // namespace platform::ui

namespace platform::host {

// A process with windows on the X display, as the window manager lists it.
struct WindowedApplication {
    int processIdentifier = 0;
    std::string name;  // its window class, else the process's own name

    bool operator==(const WindowedApplication&) const = default;
};

struct WindowedApplications {
    std::vector<WindowedApplication> applications;  // one per process, in the window manager's order
    unsigned long activeWindow = 0;                 // 0: no active window
    int activeProcess = 0;                          // 0: none, or a window without a process number

    bool operator==(const WindowedApplications&) const = default;
};

// The window manager's lists on the display's root window (_NET_CLIENT_LIST,
// _NET_ACTIVE_WINDOW, each window's _NET_WM_PID and WM_CLASS). A window
// without a process number is left out, and so are this program's own.
WindowedApplications readWindowedApplications(Display* display);

// The applications with windows on the X display named by DISPLAY, told to
// the workspace: those running at start quietly, later launches, quits and
// activations from the differences between two readings (this program's own
// window made active activates this program). Only a change of the active
// window is an activation: a reading that names the window active before (the
// client list changed, as when a window of this program maps before the
// window manager gives it the focus, or never gives it) leaves the frontmost
// application as it is, so that this program's own activation meanwhile
// stands. The root window's changes are read by the main loop, through a
// display connection of this object's own, and each new reading is handed on
// to the loop's next pass.
class EwmhApplications {
public:
    // Null without an X display.
    static std::unique_ptr<EwmhApplications> open(ui::Workspace& workspace, RunLoop& loop);
    ~EwmhApplications();
    EwmhApplications(const EwmhApplications&) = delete;
    EwmhApplications& operator=(const EwmhApplications&) = delete;

    // Tells the workspace what changed since the last reading (main thread).
    void take(const WindowedApplications& now);

private:
    EwmhApplications(ui::Workspace& workspace, RunLoop& loop, Display* display)
        : workspace_(workspace), loop_(loop), display_(display) {}
    void readEvents();
    void tell(const WindowedApplication& application, bool notify);

    ui::Workspace& workspace_;
    RunLoop& loop_;
    Display* display_;
    unsigned long clients_ = 0, active_ = 0;  // the root window's properties that tell of a change
    uint64_t watch_ = 0;
    std::map<int, Ref<ui::RunningApplication>> told_;  // the applications this source told of, by process
    std::optional<unsigned long> activeWindow_;         // the active window of the last reading taken
    std::shared_ptr<EwmhApplications*> self_ = std::make_shared<EwmhApplications*>(this);
};

}  // namespace platform::host
