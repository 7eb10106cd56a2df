#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/host/gtk/PresenterContext.h"
#include "platform/ui/View.h"

namespace platform::host::gtk {

// Shows one view of the model as a GTK widget, and its subviews as child
// presenters. sync() brings the widget up to the model: frame, hidden,
// enabled, the control's own state, and the subviews (presenters come and go
// with them). A widget is touched only when its view announced a change
// since it was last shown, and moved only when its place changed: setting a
// widget's place again makes the toolkit lay out and draw the whole window.
// Subclasses present one control class each.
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
    // Brings this view and its subtree up to the model after the view
    // announced a change, the rest of its window left as shown.
    void syncChanged();
    // The presenter of the view in this subtree, or nullptr.
    const ViewPresenter* find(const ui::View& view) const;

protected:
    // The control's own state (title, value, items ...), after its view
    // announced a change.
    virtual void syncContent() {}
    // The state a control shows from other objects than its view (a pop-up's
    // items, a table's rows): it compares with what it shows at every sync.
    virtual void syncFromOtherObjects() {}
    // The views shown inside this one, in order; a control shows none.
    virtual std::vector<Ref<ui::View>> shownSubviews() const;
    // Puts a child's widget in place (added: it is new here).
    virtual void place(ViewPresenter& child, bool added);
    // A child's widget is about to go.
    virtual void unplace(ViewPresenter& child);

    PresenterContext& context_;

private:
    void syncView();
    void syncChildren();

    Ref<ui::View> view_;
    GtkWidget* widget_;
    ViewPresenter* parent_ = nullptr;
    std::vector<std::unique_ptr<ViewPresenter>> children_;
    graphics::Rect shownFrame_{-1, -1, -1, -1};
    std::optional<uint64_t> shownChangeCount_;
    std::string shownAccessibilityLabel_;
};

// The presenter of the view's class.
std::unique_ptr<ViewPresenter> makeViewPresenter(const Ref<ui::View>& view, PresenterContext& context);

}  // namespace platform::host::gtk
