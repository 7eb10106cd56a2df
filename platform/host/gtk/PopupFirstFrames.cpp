/*
 * On X11, watches every widget's map signal through an emission hook and picks out GTK pop-up
 * windows. For each one it turns off frame sync and attaches a timeout that queues kRedraws draws,
 * kRedrawMilliseconds apart. The timeout's count lives in a Redraws object owned by the source.
 * The source itself is stored on the window, so it is destroyed with the window or replaced at the
 * next map. The constructor installs the hook only on an X11 display; the destructor removes it
 * only if it was installed.
 */
#include "platform/host/gtk/PopupFirstFrames.h"

#include <gdk/gdkx.h>

namespace platform::host::gtk {

namespace {

constexpr const char* kRedrawsKey = "korv-popup-redraws";

struct Redraws {
    GtkWidget* window;
    int left;
};

// parameters[0] is the widget that emitted map. Any widget that is not a pop-up-type GtkWindow
// backed by an X11 GdkWindow gives null.
GtkWidget* popupWindowOf(const GValue* parameters) {
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&parameters[0]));
    if (!GTK_IS_WINDOW(widget) || gtk_window_get_window_type(GTK_WINDOW(widget)) != GTK_WINDOW_POPUP) return nullptr;
    return GDK_IS_X11_WINDOW(gtk_widget_get_window(widget)) ? widget : nullptr;
}

// Runs before the window is shown, so its first frame already waits for nothing.
// The draws' source goes with the window, or with the next map's.
gboolean popupMapped(GSignalInvocationHint*, guint, const GValue* parameters, gpointer) {
    GtkWidget* window = popupWindowOf(parameters);
    // TRUE keeps the hook installed; FALSE would remove it.
    if (window == nullptr) return TRUE;
    gdk_x11_window_set_frame_sync_enabled(gtk_widget_get_window(window), FALSE);
    GSource* source = g_timeout_source_new(PopupFirstFrames::kRedrawMilliseconds);
    g_source_set_callback(
        source,
        +[](gpointer data) -> gboolean {
            auto* redraws = static_cast<Redraws*>(data);
            gtk_widget_queue_draw(redraws->window);
            // With kRedraws of 3, draws are queued at 150, 300 and 450 ms, and then the source is
            // removed.
            return --redraws->left > 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
        },
        new Redraws{window, PopupFirstFrames::kRedraws}, +[](gpointer data) { delete static_cast<Redraws*>(data); });
    g_source_attach(source, nullptr);
    // Storing under the same key runs the previous value's destroy notify, so a remap destroys the
    // earlier source. The unref drops the reference from g_timeout_source_new.
    g_object_set_data_full(G_OBJECT(window), kRedrawsKey, source, +[](gpointer kept) {
        g_source_destroy(static_cast<GSource*>(kept));
        g_source_unref(static_cast<GSource*>(kept));
    });
    return TRUE;
}

}  // namespace

PopupFirstFrames::PopupFirstFrames() {
    if (!GDK_IS_X11_DISPLAY(gdk_display_get_default())) return;
    widgetClass_ = g_type_class_ref(GTK_TYPE_WIDGET);  // its signals exist once its class does
    mapHook_ = g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, popupMapped, nullptr, nullptr);
}

PopupFirstFrames::~PopupFirstFrames() {
    // mapHook_ is still 0 when the constructor returned early on a display other than X11, so
    // there is nothing to undo.
    if (mapHook_ == 0) return;
    g_signal_remove_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), mapHook_);
    g_type_class_unref(widgetClass_);
}

}  // namespace platform::host::gtk
