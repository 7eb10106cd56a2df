#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/host/gtk/PresenterContext.h"
#include "platform/ui/View.h"

namespace platform::host::gtk {

// Shows one view of the model as a GTK widget, and its subviews as child
// presenters. sync() brings the widget up to the model: frame, hidden,
// enabled, the control's own state, and the subviews (presenters come and go
// with them). Subclasses present one control class each.
class ViewPresenter {
public:
    // Takes a reference to the widget.
    ViewPresenter(Ref<ui::View> view, GtkWidget* widget, PresenterContext& context);
    virtual ~ViewPresenter();
    ViewPresenter(const ViewPresenter&) = delete;
    ViewPresenter& operator=(const ViewPresenter&) = delete;

    GtkWidget* widget() const { return widget_; }
    const Ref<ui::View>& view() const { return view_; }
    void sync();
    // The presenter of the view in this subtree, or nullptr.
    const ViewPresenter* find(const ui::View& view) const;

protected:
    // The control's own state (title, value, items ...).
    virtual void syncContent() {}
    // The views shown inside this one, in order; a control shows none.
    virtual std::vector<Ref<ui::View>> shownSubviews() const;
    // Puts a child's widget in place (added: it is new here).
    virtual void place(ViewPresenter& child, bool added);
    // A child's widget is about to go.
    virtual void unplace(ViewPresenter& child);

    PresenterContext& context_;

private:
    void syncChildren();

    Ref<ui::View> view_;
    GtkWidget* widget_;
    std::vector<std::unique_ptr<ViewPresenter>> children_;
    graphics::Rect shownFrame_{-1, -1, -1, -1};
};

// The presenter of the view's class.
std::unique_ptr<ViewPresenter> makeViewPresenter(const Ref<ui::View>& view, PresenterContext& context);

}  // namespace platform::host::gtk
