#include "platform/host/gtk/XProtocolErrors.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
// Xlib's own header, for its wire-to-error hook; after the standard ones,
// whose min and max its macros of those names would break.
#include <X11/Xlibint.h>
#undef min
#undef max

#include "platform/foundation/Log.h"

namespace platform::host::gtk {

namespace {

using WireToError = Bool (*)(Display*, XErrorEvent*, xError*);

// Errors waiting to be said: more than this between two passes of the loop
// are counted, not listed.
constexpr std::size_t kMostPending = 32;

// Xlib's error hooks carry nothing of ours, so what they need is kept here,
// for the one display the toolkit opens in a process.
struct Reporting {
    Display* display = nullptr;
    WireToError previous[256] = {};
    Log* log = nullptr;
    std::vector<XErrorEvent> pending;
    std::size_t uncounted = 0;
    guint idle = 0;
    std::map<int, std::string> extensions;  // by major opcode, once asked
};

Reporting& reporting() {
    static Reporting shared;
    return shared;
}

std::string databaseText(Display* display, const char* kind, const std::string& key) {
    char text[160] = "";
    XGetErrorDatabaseText(display, kind, key.c_str(), "", text, sizeof text);
    return text;
}

const std::string& extensionName(Reporting& r, int major) {
    if (r.extensions.empty()) {
        int count = 0;
        char** names = XListExtensions(r.display, &count);
        for (int i = 0; i < count; ++i) {
            int opcode = 0, event = 0, error = 0;
            if (XQueryExtension(r.display, names[i], &opcode, &event, &error)) r.extensions[opcode] = names[i];
        }
        if (names != nullptr) XFreeExtensionList(names);
    }
    return r.extensions[major];
}

std::string requestName(Reporting& r, int major, int minor) {
    if (major < 128) return databaseText(r.display, "XRequest", std::to_string(major));
    const std::string& extension = extensionName(r, major);
    if (extension.empty()) return "";
    const std::string name = databaseText(r.display, "XRequest", extension + "." + std::to_string(minor));
    return name.empty() ? extension + " request" : name;
}

std::string described(Reporting& r, const XErrorEvent& error) {
    char errorText[160] = "";
    XGetErrorText(r.display, error.error_code, errorText, sizeof errorText);
    std::string request = requestName(r, error.request_code, error.minor_code);
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "(request %d.%d) on resource 0x%lx", error.request_code, error.minor_code,
                  error.resourceid);
    return "An X protocol error came and Korvane carries on: " + std::string(errorText) + " (error " +
           std::to_string(error.error_code) + ") for " + (request.empty() ? "" : request + " ") + numbers;
}

gboolean sayPending(gpointer) {
    Reporting& r = reporting();
    r.idle = 0;
    const auto pending = std::exchange(r.pending, {});
    const auto uncounted = std::exchange(r.uncounted, 0);
    if (r.log == nullptr) return G_SOURCE_REMOVE;
    for (const XErrorEvent& error : pending) r.log->write(described(r, error));
    if (uncounted > 0) r.log->write(std::to_string(uncounted) + " more X protocol errors came, Korvane carries on");
    return G_SOURCE_REMOVE;
}

// Runs inside Xlib with its display locked, so nothing here asks the server:
// the error is kept and said from the loop's next pass.
Bool noteError(Display* display, XErrorEvent* error, xError* wire) {
    Reporting& r = reporting();
    const WireToError previous = r.previous[error->error_code];
    if (previous != nullptr && !previous(display, error, wire)) return False;
    if (r.pending.size() < kMostPending) {
        r.pending.push_back(*error);
    } else {
        ++r.uncounted;
    }
    if (r.idle == 0) r.idle = g_idle_add(sayPending, nullptr);
    return True;
}

}  // namespace

XProtocolErrors::XProtocolErrors(Log* log) : log_(log) {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
    Reporting& r = reporting();
    r.log = log;
    if (r.display != nullptr) return;
    r.display = GDK_DISPLAY_XDISPLAY(display);
    // The toolkit ends the program at an X error that none of its traps
    // covers, even one whose request was made outside a trap but answered
    // while another was pushed. One trap that is never popped covers every
    // request from here on; the toolkit's own traps, pushed inside it, still
    // get the errors they expect. A window another client destroyed is made
    // anew by its presenter.
    gdk_x11_display_error_trap_push(display);
    // Every error passes here before it reaches the traps, trapped or not.
    for (int code = 1; code < 256; ++code) r.previous[code] = XESetWireToError(r.display, code, noteError);
}

XProtocolErrors::~XProtocolErrors() {
    Reporting& r = reporting();
    if (r.log == log_) r.log = nullptr;
}

}  // namespace platform::host::gtk
