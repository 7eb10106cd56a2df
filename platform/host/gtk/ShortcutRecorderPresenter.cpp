// A shortcut recorder as a button showing the recorded keys: a click starts
// recording, the next key pressed with a modifier takes the recorder's user
// path, Escape stops recording.
//
// While it listens the recorder holds the keyboard (and the pointer, to see a
// click elsewhere): keys the desktop or another program has grabbed reach it
// then, as they reach a desktop's own shortcut editor, so that the person can
// record them and be told beside them that they are taken. Every way out lets
// the keyboard go: a recorded key, Escape, a click on the recorder or
// elsewhere, the window closing or losing the grab, and a while with no key.

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/ShortcutText.h"

namespace platform::host::gtk {

namespace {

// Held longer with nothing pressed, the keyboard would stay away from every
// other program for a person who walked off; a shorter wait ends the
// listening while a person still reaches for the keys.
constexpr guint kQuietMilliseconds = 5000;

class ShortcutRecorderPresenter : public ViewPresenter {
public:
    ShortcutRecorderPresenter(const Ref<ui::ShortcutRecorder>& recorder, PresenterContext& context)
        : ViewPresenter(recorder, gtk_toggle_button_new_with_label(""), context), recorder_(*recorder) {
        g_signal_connect(widget(), "toggled", G_CALLBACK(+[](GtkToggleButton*, gpointer self) {
                             auto* presenter = static_cast<ShortcutRecorderPresenter*>(self);
                             presenter->followListening();
                             if (!presenter->context_.syncing) {
                                 presenter->context_.requestSync();
                             }
                         }),
                         this);
        g_signal_connect(widget(), "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer self) {
                             return static_cast<ShortcutRecorderPresenter*>(self)->pressed(*key);
                         }),
                         this);
        g_signal_connect(widget(), "focus-out-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                             static_cast<ShortcutRecorderPresenter*>(self)->stopListening();
                             return FALSE;
                         }),
                         this);
        g_signal_connect(widget(), "unmap", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                             static_cast<ShortcutRecorderPresenter*>(self)->stopListening();
                         }),
                         this);
    }

    ~ShortcutRecorderPresenter() override {
        g_signal_handlers_disconnect_by_data(widget(), this);
        letGo();
    }

private:
    bool recording() const { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget())) != FALSE; }

    void stopListening() {
        if (recording()) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget()), FALSE);
        letGo();
    }

    // The button's state says whether it listens; the grab follows it.
    void followListening() {
        if (!recording()) {
            letGo();
            return;
        }
        if (grabbedOn_ != nullptr) return;
        GtkWidget* toplevel = gtk_widget_get_toplevel(widget());
        GdkWindow* window = gtk_widget_get_window(toplevel);
        if (window == nullptr || !gtk_widget_get_mapped(widget())) return;
        gtk_widget_grab_focus(widget());
        GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget()));
        // Our own windows get their events as usual; a click anywhere else
        // comes to the window that holds the grab.
        if (gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_ALL, TRUE, nullptr, nullptr, nullptr, nullptr) ==
            GDK_GRAB_SUCCESS) {
            grabbedOn_ = GDK_WINDOW(g_object_ref(window));
            seat_ = seat;
            clickHandler_ = g_signal_connect(toplevel, "button-press-event",
                                             G_CALLBACK(+[](GtkWidget*, GdkEventButton* click, gpointer self) {
                                                 return static_cast<ShortcutRecorderPresenter*>(self)->clicked(*click);
                                             }),
                                             this);
            // The window that holds the grab hears of its loss (another grab of ours, the window hidden).
            brokenHandler_ = g_signal_connect(toplevel, "grab-broken-event",
                                              G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                                                  static_cast<ShortcutRecorderPresenter*>(self)->stopListening();
                                                  return FALSE;
                                              }),
                                              this);
            toplevel_ = GTK_WIDGET(g_object_ref(toplevel));
        }
        waitForKey();
    }

    // A click that reaches the window: outside the recorder, it ends the listening.
    gboolean clicked(const GdkEventButton& click) {
        GtkAllocation shown;
        gtk_widget_get_allocation(widget(), &shown);
        gint x = 0;
        gint y = 0;
        gdk_window_get_origin(gtk_widget_get_window(widget()), &x, &y);
        const double left = x + shown.x;
        const double top = y + shown.y;
        const bool onRecorder = click.x_root >= left && click.x_root < left + shown.width && click.y_root >= top &&
                                click.y_root < top + shown.height;
        if (onRecorder) return FALSE;
        stopListening();
        return TRUE;
    }

    void waitForKey() {
        if (quietSource_ != 0) g_source_remove(quietSource_);
        quietSource_ = g_timeout_add(
            kQuietMilliseconds,
            +[](gpointer self) -> gboolean {
                auto* presenter = static_cast<ShortcutRecorderPresenter*>(self);
                presenter->quietSource_ = 0;
                presenter->stopListening();
                return G_SOURCE_REMOVE;
            },
            this);
    }

    void letGo() {
        if (quietSource_ != 0) {
            g_source_remove(quietSource_);
            quietSource_ = 0;
        }
        if (toplevel_ != nullptr) {
            g_signal_handler_disconnect(toplevel_, clickHandler_);
            g_signal_handler_disconnect(toplevel_, brokenHandler_);
            g_object_unref(toplevel_);
            toplevel_ = nullptr;
        }
        if (grabbedOn_ != nullptr) {
            gdk_seat_ungrab(seat_);
            g_object_unref(grabbedOn_);
            grabbedOn_ = nullptr;
        }
    }

    gboolean pressed(const GdkEventKey& key) {
        if (!recording()) {
            return FALSE;
        }
        waitForKey();  // a modifier key going down counts: the person is at it
        const ui::RecorderKey meant = ui::recorderKeyOf({key.keyval, key.state});
        if (meant.stops) stopListening();
        if (!meant.shortcut) return TRUE;
        stopListening();
        context_.act([&] { context_.input.recordShortcut(recorder_, *meant.shortcut); });
        return TRUE;
    }

    void syncFromOtherObjects() override {
        const auto shortcut = recorder_.shortcut();
        const std::string label = recording() ? "…" : shortcut ? ui::shortcutText(*shortcut) : "—";
        if (label != gtk_button_get_label(GTK_BUTTON(widget()))) {
            gtk_button_set_label(GTK_BUTTON(widget()), label.c_str());
        }
    }

    ui::ShortcutRecorder& recorder_;
    GdkSeat* seat_ = nullptr;
    GdkWindow* grabbedOn_ = nullptr;
    GtkWidget* toplevel_ = nullptr;
    gulong clickHandler_ = 0;
    gulong brokenHandler_ = 0;
    guint quietSource_ = 0;
};

}  // namespace

std::unique_ptr<ViewPresenter> makeShortcutRecorderPresenter(const Ref<ui::ShortcutRecorder>& recorder,
                                                             PresenterContext& context) {
    return std::make_unique<ShortcutRecorderPresenter>(recorder, context);
}

}  // namespace platform::host::gtk
