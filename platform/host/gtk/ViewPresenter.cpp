/*
 * Mirrors one model view into a GTK widget and its subviews into child presenters, each registered
 * in the context's map from view to presenters. sync() redoes the widget's own state only when the
 * view's change count moved or the context asks for a full sync. It then lets subclasses compare
 * other objects and reconciles the children every time. syncChildren() matches subviews to
 * existing presenters by view identity, makes, places or removes widgets, and swaps in the new
 * list only once the GTK work is done. makeViewPresenter() picks the subclass by the view's
 * dynamic type, and the first cast that succeeds wins.
 */
#include "platform/host/gtk/ViewPresenter.h"

#include <algorithm>

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/host/gtk/FrameLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace platform::host::gtk {

namespace {

// Rounds half up and clamps below at zero: 10.4 gives 10, 2.5 gives 3, and -2.5 gives 0.
int pixels(double points) { return std::max(0, static_cast<int>(points + 0.5)); }

}  // namespace

ViewPresenter::ViewPresenter(Ref<ui::View> view, GtkWidget* widget, PresenterContext& context)
    : context_(context), view_(std::move(view)), widget_(GTK_WIDGET(g_object_ref_sink(widget))) {
    // More than one presenter can show the same view, so each view maps to a list.
    context_.viewPresenters[view_.get()].push_back(this);
}

ViewPresenter::~ViewPresenter() {
    // Children go first, while this widget still exists, so each child's widget leaves a live
    // container.
    children_.clear();
    if (const auto shown = context_.viewPresenters.find(view_.get()); shown != context_.viewPresenters.end()) {
        std::erase(shown->second, this);
        // The entry goes with the view's last presenter, so the map never keeps an empty list.
        if (shown->second.empty()) context_.viewPresenters.erase(shown);
    }
    g_signal_handlers_disconnect_by_data(widget_, this);
    gtk_widget_destroy(widget_);
    g_object_unref(widget_);
}

void ViewPresenter::sync() {
    SyncScope scope(context_);
    ++context_.viewsVisited;
    // shownChangeCount_ starts empty, so the first sync always runs syncView().
    if (shownChangeCount_ != view_->changeCount() || context_.syncAll) {
        shownChangeCount_ = view_->changeCount();
        syncView();
    }
    // These run on every sync, whatever the change count.
    syncFromOtherObjects();
    syncChildren();
}

void ViewPresenter::syncChanged() {
    // The origin is taken before sync(), because syncView() overwrites shownFrame_.
    const graphics::Point shownOrigin = shownFrame_.origin();
    sync();
    // Its place in its parent is the parent's to set.
    if (parent_ != nullptr && view_->frame().origin() != shownOrigin) {
        parent_->place(*this, false);
    }
}

void ViewPresenter::syncView() {
    const graphics::Rect frame = view_->frame();
    // shownFrame_ starts at -1 by -1, so the first pass always sets a size. A frame of 0 by 20 is
    // unsized and requests -1, -1, the widget's natural size.
    if (frame.width != shownFrame_.width || frame.height != shownFrame_.height) {
        // A view without a frame takes the size its widget wants.
        const bool sized = frame.width > 0 && frame.height > 0;
        gtk_widget_set_size_request(widget_, sized ? pixels(frame.width) : -1, sized ? pixels(frame.height) : -1);
    }
    shownFrame_ = frame;
    gtk_widget_set_visible(widget_, !view_->isHidden());
    if (const auto* control = dynamic_cast<const ui::Control*>(view_.get())) {
        gtk_widget_set_sensitive(widget_, control->isEnabled());
    }
    // An alpha of 1.5 is shown as 1.0, and one of -0.2 as 0.0.
    gtk_widget_set_opacity(widget_, std::clamp(view_->alphaValue(), 0.0, 1.0));
    if (view_->accessibilityLabel != shownAccessibilityLabel_) {
        shownAccessibilityLabel_ = view_->accessibilityLabel;
        atk_object_set_name(gtk_widget_get_accessible(widget_), shownAccessibilityLabel_.c_str());
    }
    syncContent();
}

const ViewPresenter* ViewPresenter::find(const ui::View& view) const {
    if (view_.get() == &view) {
        return this;
    }
    for (const auto& child : children_) {
        if (const ViewPresenter* found = child->find(view)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<Ref<ui::View>> ViewPresenter::shownSubviews() const {
    // A control draws its own content, so its model subviews get no child presenters.
    if (dynamic_cast<const ui::Control*>(view_.get()) != nullptr) {
        return {};
    }
    return view_->subviews();
}

// A plain view is a GtkFixed: children sit at their frames' origins, the
// top-left corner being the origin as the panes lay out their rows.
void ViewPresenter::place(ViewPresenter& child, bool added) {
    const graphics::Rect frame = child.view()->frame();
    const int x = pixels(frame.x);
    const int y = pixels(frame.y);
    // Positions are compared in whole pixels, so a shift that rounds to the same pixel leaves the
    // widget where it is.
    if (added) {
        gtk_fixed_put(GTK_FIXED(widget_), child.widget(), x, y);
        return;
    }
    int shownX = 0;
    int shownY = 0;
    gtk_container_child_get(GTK_CONTAINER(widget_), child.widget(), "x", &shownX, "y", &shownY, nullptr);
    if (x != shownX || y != shownY) {
        gtk_fixed_move(GTK_FIXED(widget_), child.widget(), x, y);
    }
}

void ViewPresenter::unplace(ViewPresenter& child) { gtk_container_remove(GTK_CONTAINER(widget_), child.widget()); }

void ViewPresenter::syncChildren() {
    const std::vector<Ref<ui::View>> subviews = shownSubviews();
    // Placing, taking off and destroying widgets runs GTK's signals, and what
    // they look up must find every child: the list stays whole meanwhile and
    // only moves, which run no GTK, make the new one.
    const auto presenterOf = [&](const Ref<ui::View>& subview) {
        return std::find_if(children_.begin(), children_.end(),
                            [&](const auto& child) { return child && child->view() == subview; });
    };
    // made is indexed like subviews. An entry stays null where an existing presenter was reused,
    // or where makeViewPresenter returned null.
    std::vector<std::unique_ptr<ViewPresenter>> made(subviews.size());
    for (size_t i = 0; i < subviews.size(); ++i) {
        if (const auto found = presenterOf(subviews[i]); found != children_.end()) {
            place(**found, false);
        } else if ((made[i] = makeViewPresenter(subviews[i], context_))) {
            place(*made[i], true);
        }
    }
    // Children whose view is gone are taken off here, before any presenter is destroyed.
    for (const auto& child : children_) {
        if (std::find(subviews.begin(), subviews.end(), child->view()) == subviews.end()) unplace(*child);
    }
    std::vector<std::unique_ptr<ViewPresenter>> next;
    next.reserve(subviews.size());
    for (size_t i = 0; i < subviews.size(); ++i) {
        if (made[i]) {
            next.push_back(std::move(made[i]));
        } else if (const auto found = presenterOf(subviews[i]); found != children_.end()) {
            // Moving out leaves a null in children_, which is why presenterOf checks the pointer
            // before reading its view.
            next.push_back(std::move(*found));
        }
    }
    // After the swap, next holds the old list: null slots for moved presenters and live ones for
    // dropped views.
    children_.swap(next);
    // The children no longer shown go now, with the list whole.
    next.clear();
    for (const auto& child : children_) {
        // parent_ is set on every pass, so that syncChanged() can ask this presenter to place the
        // child.
        child->parent_ = this;
        child->sync();
    }
}

std::unique_ptr<ViewPresenter> makeViewPresenter(const Ref<ui::View>& view, PresenterContext& context) {
    // A null view, such as a window without content, gets no presenter.
    if (!view) {
        return nullptr;
    }
    if (auto popUp = std::dynamic_pointer_cast<ui::PopUpButton>(view)) {
        return makePopUpButtonPresenter(popUp, context);
    }
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
        return makeButtonPresenter(button, context);
    }
    if (auto field = std::dynamic_pointer_cast<ui::TextField>(view)) {
        return makeTextFieldPresenter(field, context);
    }
    if (auto segmented = std::dynamic_pointer_cast<ui::SegmentedControl>(view)) {
        return makeSegmentedControlPresenter(segmented, context);
    }
    if (auto slider = std::dynamic_pointer_cast<ui::Slider>(view)) {
        return makeSliderPresenter(slider, context);
    }
    if (auto picker = std::dynamic_pointer_cast<ui::DatePicker>(view)) {
        // The picker's style chooses between the clock face and the plain date picker.
        return picker->style() == ui::DatePickerStyle::ClockAndCalendar ? makeClockFacePresenter(picker, context)
                                                                         : makeDatePickerPresenter(picker, context);
    }
    if (auto imageView = std::dynamic_pointer_cast<ui::ImageView>(view)) {
        return makeImageViewPresenter(imageView, context);
    }
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) {
        return makeTableViewPresenter(table, context);
    }
    if (auto recorder = std::dynamic_pointer_cast<ui::ShortcutRecorder>(view)) {
        return makeShortcutRecorderPresenter(recorder, context);
    }
    if (auto stack = std::dynamic_pointer_cast<ui::StackView>(view)) {
        return makeStackViewPresenter(stack, context);
    }
    // Any other view becomes a plain container presenter whose children sit at their frames.
    return std::make_unique<ViewPresenter>(view, frameLayoutNew(context.childrenDrawn), context);
}

}  // namespace platform::host::gtk
