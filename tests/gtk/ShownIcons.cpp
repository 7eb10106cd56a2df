/*
 * Reads the _NET_WM_ICON property that the X server holds for a GTK window and splits it into
 * icons, each with its size and the share of its pixels that are mostly opaque.
 * carriesDrawnPicture then asks whether some icon of a given square size holds a picture that is
 * neither nearly empty nor a solid block.
 */
#include "tests/gtk/ShownIcons.h"

#include <algorithm>

#include "tests/gtk/GtkDesktop.h"

// Last: the X headers define macros that clash with names above.
#include <X11/Xatom.h>
#include <gdk/gdkx.h>

std::vector<ShownIcon> iconsOf(GtkWidget* window) {
    Display* display = GDK_DISPLAY_XDISPLAY(gtk_widget_get_display(window));
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<ShownIcon> icons;
    // Asks for up to 1 << 20 values; if the read fails, an empty list comes back.
    if (XGetWindowProperty(display, GtkDesktop::xWindowOf(window), XInternAtom(display, "_NET_WM_ICON", False), 0,
                           1 << 20, False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success) {
        return icons;
    }
    // Format 32 comes as longs: width, height, then ARGB pixels, icon after icon.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long at = 0; at + 2 <= count;) {
        ShownIcon icon{static_cast<int>(values[at]), static_cast<int>(values[at + 1])};
        const unsigned long pixels = static_cast<unsigned long>(icon.width) * icon.height;
        // Stops at a zero-size or cut-short icon: with count 1030, a 32x32 icon at 0 ends at 1026,
        // and the next header at 1026 needs pixels past 1030.
        if (pixels == 0 || at + 2 + pixels > count) break;
        const auto drawn = std::count_if(values + at + 2, values + at + 2 + pixels,
                                         [](unsigned long argb) { return ((argb >> 24) & 0xff) > 0x80; });
        icon.coverage = static_cast<double>(drawn) / static_cast<double>(pixels);
        icons.push_back(icon);
        at += 2 + pixels;
    }
    XFree(data);
    return icons;
}

bool carriesDrawnPicture(const std::vector<ShownIcon>& icons, int pixels) {
    return std::any_of(icons.begin(), icons.end(), [&](const ShownIcon& icon) {
        // For example, a 16x16 icon with 128 drawn pixels has coverage 0.5 and passes.
        return icon.width == pixels && icon.height == pixels && icon.coverage > 0.2 && icon.coverage < 0.95;
    });
}
