/*
 * Follows the default GdkScreen's composited-changed signal. follow gives null without a screen;
 * otherwise the constructor connects the callback and the destructor disconnects it, so changed_
 * never runs after destruction. composited asks GDK for the current state.
 */
#include "platform/host/gtk/ScreenCompositing.h"

#include <gtk/gtk.h>

namespace platform::host::gtk {

std::unique_ptr<ScreenCompositing> ScreenCompositing::follow(std::function<void()> changed) {
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr) return nullptr;
    return std::unique_ptr<ScreenCompositing>(new ScreenCompositing(screen, std::move(changed)));
}

ScreenCompositing::ScreenCompositing(void* screen, std::function<void()> changed)
    : screen_(screen), changed_(std::move(changed)) {
    // Swapped, so the lambda receives this as its only argument.
    handler_ = g_signal_connect_swapped(screen_, "composited-changed",
                                        G_CALLBACK(+[](ScreenCompositing* self) { self->changed_(); }), this);
}

ScreenCompositing::~ScreenCompositing() { g_signal_handler_disconnect(screen_, handler_); }

bool ScreenCompositing::composited() const { return gdk_screen_is_composited(static_cast<GdkScreen*>(screen_)); }

}  // namespace platform::host::gtk
