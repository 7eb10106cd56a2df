/*
 * Works out where the status item's popover window opens, and on displays other than X11 asks the
 * compositor to centre it instead. popoverOriginBelow takes the point the panel reported, or else
 * the pointer that pointerPosition reads, and turns it into a top-left corner that fits the work
 * area of the monitor under that point. askCompositorToCentre only hooks the window's realize, so
 * it must be called before the window is shown.
 */
#include "platform/host/gtk/PopoverPlacement.h"

#include <gdk/gdkx.h>

#include <algorithm>

namespace platform::host::gtk {

namespace {

// Between the point and the popover's edge.
constexpr int kGap = 4;

// Gives (0, 0) when the display has no seat or the seat has no pointer.
GdkPoint pointerPosition(GdkDisplay* display) {
    GdkPoint at{0, 0};
    GdkSeat* seat = gdk_display_get_default_seat(display);
    if (GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr) {
        gdk_device_get_position(pointer, nullptr, &at.x, &at.y);
    }
    return at;
}

}  // namespace

GdkPoint popoverOriginBelow(std::optional<GdkPoint> reported, int width, int height) {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return GdkPoint{0, 0};
    GdkPoint at = pointerPosition(display);
    if (reported) {
        // The panel counts the screen's device pixels; GDK counts them
        // divided by the desktop's scale.
        GdkWindow* root = gdk_get_default_root_window();
        // The scale is kept at 1 or more so the division below never divides by zero. For example,
        // a reported (1920, 60) at scale 2 becomes (960, 30).
        const int scale = std::max(1, root != nullptr ? gdk_window_get_scale_factor(root) : 1);
        at = GdkPoint{reported->x / scale, reported->y / scale};
    }
    // With no monitor at the point, the area is an empty rectangle at the point, so the clamps
    // below pin the corner to the point itself.
    GdkRectangle area{at.x, at.y, 0, 0};
    if (GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, at.x, at.y)) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    // Centred on the point: a popover 200 wide at x 500 starts at x 400.
    int x = at.x - width / 2;
    int y = at.y + kGap;
    // The popover flips above the point only when it overflows below and fits above. With a work
    // area from y 0 of height 1080, a point at y 1070 and a height of 300, y goes to 1070 − 4 −
    // 300 = 766. If it fits neither way, the clamp below pulls it up.
    if (y + height > area.y + area.height && at.y - kGap - height >= area.y) {
        y = at.y - kGap - height;
    }
    // The max keeps the upper bound from falling under the lower one, so a popover larger than the
    // area is pinned to the area's left or top edge.
    x = std::clamp(x, area.x, std::max(area.x, area.x + area.width - width));
    y = std::clamp(y, area.y, std::max(area.y, area.y + area.height - height));
    return GdkPoint{x, y};
}

void askCompositorToCentre(GtkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    if (display == nullptr || GDK_IS_X11_DISPLAY(display)) return;
    // GTK sets the hint from its own modal flag as it realizes the window.
    g_signal_connect_after(window, "realize", G_CALLBACK(+[](GtkWidget* realized, gpointer) {
                               // Connected after the default handler, so this hint overrides the
                               // one GTK sets from its modal flag during realize.
                               gdk_window_set_modal_hint(gtk_widget_get_window(realized), TRUE);
                           }),
                           nullptr);
}

}  // namespace platform::host::gtk
