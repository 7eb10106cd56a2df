/* A plain GTK 3 window beside which a counting window's cost is measured: one
 * label whose figure counts each second, the least a GTK window showing a count
 * each second costs. With --two-labels a second label below it counts too (the
 * time since the window opened), the least a window whose two texts change each
 * second costs.
 *
 * Usage: plain_counting_window [--two-labels]  (on the display of DISPLAY)
 *
 * Prints "READY" on standard error once the window is on screen, and runs until
 * it is ended. */

#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>

static gint64 opened;
static GtkLabel* since = NULL;

static void showSeconds(GtkLabel* label, gint64 seconds) {
    char text[96];
    snprintf(text, sizeof text, "%d days %d hours %02d minutes %02d seconds", (int)(seconds / 86400),
             (int)(seconds / 3600 % 24), (int)(seconds / 60 % 60), (int)(seconds % 60));
    gtk_label_set_text(label, text);
}

static gboolean count(gpointer label) {
    const gint64 seconds = g_get_monotonic_time() / G_USEC_PER_SEC;
    showSeconds(GTK_LABEL(label), seconds);
    if (since != NULL) showSeconds(since, seconds - opened);
    return G_SOURCE_CONTINUE;
}

static gboolean shown(GtkWidget* window, GdkEvent* event, gpointer unused) {
    (void)window;
    (void)event;
    (void)unused;
    fprintf(stderr, "READY\n");
    fflush(stderr);
    return FALSE;
}

static GtkWidget* countingLabel(void) {
    GtkWidget* label = gtk_label_new("");
    gtk_widget_set_margin_start(label, 20);
    gtk_widget_set_margin_end(label, 20);
    gtk_widget_set_margin_top(label, 20);
    gtk_widget_set_margin_bottom(label, 20);
    return label;
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    opened = g_get_monotonic_time() / G_USEC_PER_SEC;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Plain counting window");
    GtkWidget* label = countingLabel();
    if (argc > 1 && strcmp(argv[1], "--two-labels") == 0) {
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        GtkWidget* second = countingLabel();
        since = GTK_LABEL(second);
        gtk_container_add(GTK_CONTAINER(box), label);
        gtk_container_add(GTK_CONTAINER(box), second);
        gtk_container_add(GTK_CONTAINER(window), box);
    } else {
        gtk_container_add(GTK_CONTAINER(window), label);
    }
    count(label);
    /* In the screen's bottom right corner (with two labels the bottom left,
     * so that both kinds can run at once), beside the measured program's
     * window (which its window manager places in the middle), not over it. */
    GdkRectangle screen;
    gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &screen);
    if (since != NULL) {
        gtk_window_set_gravity(GTK_WINDOW(window), GDK_GRAVITY_SOUTH_WEST);
        gtk_window_move(GTK_WINDOW(window), screen.x, screen.y + screen.height);
    } else {
        gtk_window_set_gravity(GTK_WINDOW(window), GDK_GRAVITY_SOUTH_EAST);
        gtk_window_move(GTK_WINDOW(window), screen.x + screen.width, screen.y + screen.height);
    }
    g_signal_connect(window, "map-event", G_CALLBACK(shown), NULL);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show_all(window);
    g_timeout_add(1000, count, label);
    gtk_main();
    return 0;
}
