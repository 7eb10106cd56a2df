#include "platform/host/gtk/WindowPresenter.h"

#include <algorithm>

#include <gdk/gdkx.h>

#include "platform/host/gtk/PopoverPlacement.h"
#include "platform/host/gtk/PresentNow.h"
#include "platform/host/gtk/WorkArea.h"
#include "platform/ui/Application.h"

namespace platform::host::gtk {

GdkPoint screenOrigin(const graphics::Rect& frame) {
    // The screen's work area: the panels keep their edges.
    const GdkRectangle area = workAreaFor(nullptr);
    const int x = area.x + static_cast<int>(frame.x);
    const int y = area.y + area.height - static_cast<int>(frame.y + frame.height);
    if (area.width <= 0 || area.height <= 0) {
        return GdkPoint{x, y};
    }
    // A window placed past the screen's edge (a popover shown next to the
    // panel's icon, whose place on the screen the panel does not tell) is
    // kept whole on the screen.
    return GdkPoint{std::clamp(x, area.x, std::max(area.x, area.x + area.width - static_cast<int>(frame.width))),
                    std::clamp(y, area.y, std::max(area.y, area.y + area.height - static_cast<int>(frame.height)))};
}

WindowPresenter::WindowPresenter(Ref<ui::Window> window, PresenterContext& context, GtkWindow* parent, Kind kind,
                                 std::optional<GdkPoint> reportedPoint)
    : window_(std::move(window)),
      context_(context),
      kind_(kind),
      reportedPoint_(reportedPoint),
      gtkWindow_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      destroyWatch_(gtkWindow_, context),
      box_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)) {
    gtk_container_add(GTK_CONTAINER(gtkWindow_), box_);
    gtk_widget_show(box_);
    if (parent != nullptr) {
        gtk_window_set_transient_for(gtkWindow(), parent);
        gtk_window_set_modal(gtkWindow(), window_->isSheet());
        gtk_window_set_destroy_with_parent(gtkWindow(), TRUE);
    }
    gtk_window_set_decorated(gtkWindow(), (window_->styleMask() & ui::WindowStyle::Titled) != 0);
    gtk_window_set_resizable(gtkWindow(), (window_->styleMask() & ui::WindowStyle::Resizable) != 0);
    gtk_window_set_deletable(gtkWindow(), (window_->styleMask() & ui::WindowStyle::Closable) != 0);
    g_signal_connect(gtkWindow_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                         auto* presenter = static_cast<WindowPresenter*>(self);
                         presenter->context_.act(
                             [presenter] { presenter->context_.input.closeWindow(*presenter->window_); });
                         return TRUE;  // the model hides the window, or keeps it
                     }),
                     this);
    // Escape presses the window's cancel button, as on a sheet or a dialog;
    // Return its Return button wherever the focus is, except in an entry
    // (whose Return is the field's own, then the button's) or in a popover
    // of the window (whose buttons are not the window's).
    g_signal_connect(gtkWindow_, "key-press-event",
                     G_CALLBACK(+[](GtkWidget* window, GdkEventKey* key, gpointer self) -> gboolean {
                         const bool escape = key->keyval == GDK_KEY_Escape;
                         if (!escape && key->keyval != GDK_KEY_Return && key->keyval != GDK_KEY_KP_Enter) {
                             return FALSE;
                         }
                         GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
                         if (!escape && focus != nullptr &&
                             (GTK_IS_ENTRY(focus) || gtk_widget_get_ancestor(focus, GTK_TYPE_POPOVER) != nullptr)) {
                             return FALSE;
                         }
                         auto* presenter = static_cast<WindowPresenter*>(self);
                         bool taken = false;
                         presenter->context_.act([presenter, &taken, escape] {
                             taken = presenter->context_.input.pressKey(*presenter->window_, escape ? "\x1b" : "\r");
                         });
                         return taken ? TRUE : FALSE;
                     }),
                     this);
    if (kind_ == Kind::DetachedPopover) {
        gtk_window_set_skip_taskbar_hint(gtkWindow(), TRUE);
        g_signal_connect(gtkWindow_, "key-press-event",
                         G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer self) -> gboolean {
                             if (key->keyval != GDK_KEY_Escape) return FALSE;
                             auto* presenter = static_cast<WindowPresenter*>(self);
                             presenter->context_.act([presenter] { presenter->context_.input.clickOutside(); });
                             return TRUE;
                         }),
                         this);
        askCompositorToCentre(gtkWindow());
    }
}

WindowPresenter::~WindowPresenter() {
    toolbar_.reset();
    content_.reset();
    g_signal_handlers_disconnect_by_data(gtkWindow_, this);
}

void WindowPresenter::sync() {
    SyncScope scope(context_);
    if (window_->title() != shownTitle_) {
        shownTitle_ = window_->title();
        gtk_window_set_title(gtkWindow(), shownTitle_.c_str());
    }
    const Ref<ui::Toolbar>& toolbar = window_->toolbar();
    if (!toolbar_ || toolbar_->toolbar() != toolbar) {
        toolbar_.reset();
        if (toolbar) {
            toolbar_ = std::make_unique<ToolbarPresenter>(toolbar, context_);
            gtk_box_pack_start(GTK_BOX(box_), toolbar_->widget(), FALSE, FALSE, 0);
            gtk_box_reorder_child(GTK_BOX(box_), toolbar_->widget(), 0);
        }
    }
    if (toolbar_) {
        toolbar_->sync();
    }
    const Ref<ui::View>& content = window_->contentView();
    if (!content_ || content_->view() != content) {
        content_.reset();
        content_ = makeViewPresenter(content, context_);
        if (content_) {
            gtk_box_pack_end(GTK_BOX(box_), content_->widget(), TRUE, TRUE, 0);
        }
    }
    if (content_) {
        content_->sync();
    }
    syncFrame();
    // The window shows in the taskbar while the application shows there (its
    // regular activation policy); a sheet or child window never does.
    const bool inTaskbar = context_.application.activationPolicy() == ui::ActivationPolicy::Regular &&
                           gtk_window_get_transient_for(gtkWindow()) == nullptr && kind_ == Kind::Window;
    if (gtk_window_get_skip_taskbar_hint(gtkWindow()) == inTaskbar) {
        gtk_window_set_skip_taskbar_hint(gtkWindow(), !inTaskbar);
    }
}

void WindowPresenter::setFloating(bool floating) {
    if (floating_ != floating) {
        floating_ = floating;
        gtk_window_set_keep_above(gtkWindow(), floating ? TRUE : FALSE);
    }
}

bool WindowPresenter::show() {
    const bool ordered = window_->frontOrder() != presentedOrder_;
    if (ordered) {
        const bool shownBefore = presentedOrder_ != 0 && gtk_widget_get_mapped(GTK_WIDGET(gtkWindow()));
        presentedOrder_ = window_->frontOrder();
        // A Wayland compositor raises a window already on screen only with
        // an activation token from the person's last act on our windows; a
        // click in the panel's menu, the shell's own, never gives one, and
        // the popover would stay behind the window in focus, only said to be
        // "ready". Shown anew it is a new window, which comes to the front
        // with the keyboard; the compositor places it anyway.
        if (shownBefore && kind_ == Kind::DetachedPopover &&
            !GDK_IS_X11_DISPLAY(gtk_widget_get_display(GTK_WIDGET(gtkWindow())))) {
            gtk_widget_hide(GTK_WIDGET(gtkWindow()));
        }
        presentNow(gtkWindow());
    }
    focusFirstResponder();
    return ordered;
}

void WindowPresenter::focusFirstResponder() {
    const Ref<ui::View>& responder = window_->initialFirstResponder();
    if (!responder || !content_ || responder.get() == focusedResponder_) {
        return;
    }
    // Given once the responder is drawn (a part still coming waits for a
    // later pass), then left to the person until the model names another.
    const ViewPresenter* shown = content_->find(*responder);
    if (shown == nullptr || !gtk_widget_is_visible(shown->widget())) {
        return;
    }
    gtk_widget_grab_focus(shown->widget());
    focusedResponder_ = responder.get();
}

void WindowPresenter::syncFrame() {
    const graphics::Rect frame = window_->frame();
    if (frame == shownFrame_) {
        return;
    }
    // The toolbar sits above the content, which keeps the frame's size.
    int toolbarHeight = 0;
    if (toolbar_ && gtk_widget_get_visible(toolbar_->widget())) {
        gtk_widget_get_preferred_height(toolbar_->widget(), nullptr, &toolbarHeight);
    }
    const int width = std::max(1, static_cast<int>(frame.width));
    const int height = std::max(1, static_cast<int>(frame.height));
    gtk_window_set_default_size(gtkWindow(), width, height + toolbarHeight);
    keepInWorkArea(gtkWindow(), width, height + toolbarHeight);
    // A detached popover's frame lies next to a view that is not on this
    // screen: the toolkit placed it at the pointer instead.
    if (kind_ == Kind::DetachedPopover) {
        const GdkPoint origin = popoverOriginBelow(reportedPoint_, width, height + toolbarHeight);
        gtk_window_move(gtkWindow(), origin.x, origin.y);
    } else if (kind_ == Kind::Window && frame.origin() != shownFrame_.origin() &&
        gtk_window_get_transient_for(gtkWindow()) == nullptr) {
        const GdkPoint origin = screenOrigin(frame);
        // The toolbar and the title bar above the content stay on the work area too.
        const GdkRectangle area = workAreaFor(gtkWindow());
        constexpr int kTitleBar = 40;
        const int lowest = area.y + area.height - (height + toolbarHeight) - kTitleBar;
        const int top = area.height > 0 ? std::max(area.y, std::min(origin.y - toolbarHeight, lowest)) : origin.y - toolbarHeight;
        gtk_window_move(gtkWindow(), origin.x, top);
    } else if (window_->isSheet()) {
        gtk_window_set_position(gtkWindow(), GTK_WIN_POS_CENTER_ON_PARENT);
    }
    shownFrame_ = frame;
}

}  // namespace platform::host::gtk
