#pragma once

#include <gtk/gtk.h>

#include "platform/host/gtk/PresenterContext.h"

namespace platform::host::gtk {

// A toplevel that something outside destroyed (a window manager that
// crashed, another client's XDestroyWindow): GTK destroys the widget with
// its X window. Its presenter keeps a reference to the widget, learns of the
// loss here and is replaced by a new one at the next sync, while the model
// still shows what it showed.
class OutsideDestroy {
public:
    // Takes a reference to the toplevel and watches it.
    OutsideDestroy(GtkWidget* toplevel, PresenterContext& context) : toplevel_(toplevel), context_(context) {
        g_object_ref(toplevel_);
        g_signal_connect(toplevel_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                             auto* watch = static_cast<OutsideDestroy*>(self);
                             watch->lost_ = true;
                             if (watch->context_.requestSync) watch->context_.requestSync();
                         }),
                         this);
    }
    // Destroys the toplevel unless it is gone already.
    ~OutsideDestroy() {
        g_signal_handlers_disconnect_by_data(toplevel_, this);
        if (!lost_) gtk_widget_destroy(toplevel_);
        g_object_unref(toplevel_);
    }
    OutsideDestroy(const OutsideDestroy&) = delete;
    OutsideDestroy& operator=(const OutsideDestroy&) = delete;

    bool lost() const { return lost_; }

private:
    GtkWidget* toplevel_;
    PresenterContext& context_;
    bool lost_ = false;
};

}  // namespace platform::host::gtk
