#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/host/gtk/OutsideDestroy.h"
#include "platform/host/gtk/PresenterContext.h"
#include "platform/host/gtk/ToolbarPresenter.h"
#include "platform/host/gtk/ViewPresenter.h"
#include "platform/ui/Window.h"

namespace platform::host::gtk {

// A window of the model on screen: a GTK window (a sheet is modal over its
// parent) with the toolbar above the content view's tree. Its title, frame,
// style and content follow the model; the close button takes the window's
// user path (the delegate may refuse).
class WindowPresenter {
public:
    // A popover's window shown on its own (its view is not on screen, as the
    // status item's in the panel is not) opens below the point the panel last
    // reported for the item, else below the pointer, where the person just
    // chose it (PopoverPlacement), and closes on Escape the way a click
    // outside closes it.
    enum class Kind { Window, DetachedPopover };

    WindowPresenter(Ref<ui::Window> window, PresenterContext& context, GtkWindow* parent, Kind kind = Kind::Window,
                    std::optional<GdkPoint> reportedPoint = std::nullopt);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    const Ref<ui::Window>& window() const { return window_; }
    Kind kind() const { return kind_; }
    GtkWindow* gtkWindow() const { return GTK_WINDOW(gtkWindow_); }
    // Brings the widgets up to the model; the window shows with show().
    void sync();
    // Whether it floats above other programs' windows.
    void setFloating(bool floating);
    // Shows the window, in front with the keyboard each time the model
    // ordered it front since; whether it was brought to the front now.
    bool show();
    const ViewPresenter* find(const ui::View& view) const { return content_ ? content_->find(view) : nullptr; }
    const ToolbarPresenter* toolbar() const { return toolbar_.get(); }
    // Destroyed from outside: to be replaced.
    bool lost() const { return destroyWatch_.lost(); }
    // The keyboard goes to the window's first responder when the window
    // shows it, and again whenever the model names another one.
    void focusFirstResponder();

private:
    void syncFrame();

    Ref<ui::Window> window_;
    PresenterContext& context_;
    Kind kind_;
    std::optional<GdkPoint> reportedPoint_;
    GtkWidget* gtkWindow_;
    OutsideDestroy destroyWatch_;  // goes after the presenters of what the window holds
    GtkWidget* box_;
    std::unique_ptr<ToolbarPresenter> toolbar_;
    std::unique_ptr<ViewPresenter> content_;
    const ui::View* focusedResponder_ = nullptr;
    graphics::Rect shownFrame_{-1, -1, -1, -1};
    std::string shownTitle_ = "\x01";
    std::optional<bool> floating_;
    uint64_t presentedOrder_ = 0;
};

// Where a frame of the model (origin at the bottom left of the main screen)
// lies on the GDK screen (origin at the top left): its top-left corner.
GdkPoint screenOrigin(const graphics::Rect& frame);

}  // namespace platform::host::gtk
