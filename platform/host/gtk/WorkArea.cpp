#include "platform/host/gtk/WorkArea.h"

#include <algorithm>

namespace platform::host::gtk {

namespace {

// Room for a title bar and frame the window manager draws outside the window
// before the window is shown and can tell.
constexpr int kDecorationReserve = 48;
constexpr int kFrameReserve = 8;

GdkMonitor* monitorFor(GtkWindow* window) {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return nullptr;
    for (GtkWindow* shown = window; shown != nullptr; shown = gtk_window_get_transient_for(shown)) {
        if (GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(shown)); gdkWindow != nullptr) {
            return gdk_display_get_monitor_at_window(display, gdkWindow);
        }
    }
    GdkSeat* seat = gdk_display_get_default_seat(display);
    if (GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr) {
        int x = 0;
        int y = 0;
        gdk_device_get_position(pointer, nullptr, &x, &y);
        if (GdkMonitor* under = gdk_display_get_monitor_at_point(display, x, y)) return under;
    }
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    return primary != nullptr ? primary : gdk_display_get_monitor(display, 0);
}

}  // namespace

GdkRectangle workAreaFor(GtkWindow* window) {
    GdkRectangle area{0, 0, 0, 0};
    if (GdkMonitor* monitor = monitorFor(window)) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    return area;
}

GdkRectangle visibleFrame(GtkWindow* window) {
    // The title bar the toolkit draws and the content are the window's
    // children; the shadow is the window's own margin around them.
    GdkRectangle visible{0, 0, 0, 0};
    gtk_container_forall(GTK_CONTAINER(window),
                         +[](GtkWidget* child, gpointer data) {
                             // A popover is drawn within the window, not beside it.
                             if (!gtk_widget_get_visible(child) || GTK_IS_POPOVER(child)) return;
                             auto* union_ = static_cast<GdkRectangle*>(data);
                             GtkAllocation allocation;
                             gtk_widget_get_allocation(child, &allocation);
                             if (union_->width <= 0 || union_->height <= 0) {
                                 *union_ = allocation;
                             } else {
                                 gdk_rectangle_union(union_, &allocation, union_);
                             }
                         },
                         &visible);
    if (visible.width <= 0 || visible.height <= 0) {
        return GdkRectangle{0, 0, gtk_widget_get_allocated_width(GTK_WIDGET(window)),
                            gtk_widget_get_allocated_height(GTK_WIDGET(window))};
    }
    return visible;
}

void keepInWorkArea(GtkWindow* window, int width, int height) {
    const GdkRectangle area = workAreaFor(window);
    if (area.width <= 0 || area.height <= 0) return;
    // The frame the window manager draws, or the title bar the toolkit draws
    // itself (on Wayland, where the work area may be the whole monitor):
    // known once the window is shown.
    int frameWidth = kFrameReserve;
    int frameHeight = gtk_window_get_decorated(window) ? kDecorationReserve : kFrameReserve;
    GtkWidget* content = gtk_bin_get_child(GTK_BIN(window));
    if (GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window));
        shown != nullptr && content != nullptr && gtk_widget_get_mapped(GTK_WIDGET(window))) {
        GdkRectangle extents{0, 0, 0, 0};
        gdk_window_get_frame_extents(shown, &extents);
        const GdkRectangle visible = visibleFrame(window);
        frameWidth = std::max(0, extents.width - gdk_window_get_width(shown)) +
                     std::max(0, visible.width - gtk_widget_get_allocated_width(content));
        frameHeight = std::max(0, extents.height - gdk_window_get_height(shown)) +
                      std::max(0, visible.height - gtk_widget_get_allocated_height(content));
    }
    GdkGeometry limits{};
    limits.max_width = std::max(1, area.width - frameWidth);
    limits.max_height = std::max(1, area.height - frameHeight);
    gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MAX_SIZE);
    width = std::min(width, limits.max_width);
    height = std::min(height, limits.max_height);
    gtk_window_resize(window, width, height);
    // A shown window that grew past the work area's edge moves back onto it.
    if (gtk_widget_get_mapped(GTK_WIDGET(window))) {
        int x = 0;
        int y = 0;
        gtk_window_get_position(window, &x, &y);
        const int keptX = std::clamp(x, area.x, std::max(area.x, area.x + area.width - width - frameWidth));
        const int keptY = std::clamp(y, area.y, std::max(area.y, area.y + area.height - height - frameHeight));
        if (keptX != x || keptY != y) {
            gtk_window_move(window, keptX, keptY);
        }
    }
}

}  // namespace platform::host::gtk
