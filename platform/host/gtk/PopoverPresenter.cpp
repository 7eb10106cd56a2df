/*
 * Presents a model popover as a GtkPopover that holds an overlay: the content view's presenter
 * fills the overlay, and presenters of the popover window's visible child windows float over its
 * top left. sync runs under a SyncScope, so widget signals it causes are not taken as a person's
 * acts. It rebuilds the content presenter when the model's content view changes, syncs it,
 * reconciles the child windows, then pops the popover up if it is hidden. When GTK closes the
 * popover while the model still shows it, the close is handed to the input path as a click
 * outside. find searches the content first, then the children.
 */
#include "platform/host/gtk/PopoverPresenter.h"

#include <algorithm>

#include "platform/host/gtk/PresenterLists.h"

namespace platform::host::gtk {

namespace {

// MinY falls through to GTK_POS_BOTTOM after the switch.
GtkPositionType positionFor(ui::RectEdge edge) {
    switch (edge) {
        case ui::RectEdge::MinX:
            return GTK_POS_LEFT;
        case ui::RectEdge::MaxX:
            return GTK_POS_RIGHT;
        case ui::RectEdge::MaxY:
            return GTK_POS_TOP;
        case ui::RectEdge::MinY:
            break;
    }
    return GTK_POS_BOTTOM;
}

}  // namespace

PopoverPresenter::PopoverPresenter(Ref<ui::Popover> popover, PresenterContext& context, GtkWidget* relativeTo)
    : popover_(std::move(popover)),
      context_(context),
      popoverWidget_(gtk_popover_new(relativeTo)),
      overlay_(gtk_overlay_new()) {
    // Sinks the floating reference so the presenter owns the widget; the destructor's destroy and
    // unref release it.
    g_object_ref_sink(popoverWidget_);
    gtk_container_add(GTK_CONTAINER(popoverWidget_), overlay_);
    gtk_widget_show(overlay_);
    if (const auto& positioning = popover_->positioning()) {
        // Fractional coordinates are truncated, and width and height are kept at 1 or more, so a
        // 0×0 rectangle becomes 1×1.
        const GdkRectangle rect{static_cast<int>(positioning->rect.x), static_cast<int>(positioning->rect.y),
                                std::max(1, static_cast<int>(positioning->rect.width)),
                                std::max(1, static_cast<int>(positioning->rect.height))};
        gtk_popover_set_pointing_to(GTK_POPOVER(popoverWidget_), &rect);
        gtk_popover_set_position(GTK_POPOVER(popoverWidget_), positionFor(positioning->edge));
    }
    // Only the ApplicationDefined behaviour leaves the GTK popover non-modal.
    gtk_popover_set_modal(GTK_POPOVER(popoverWidget_), popover_->behavior() != ui::PopoverBehavior::ApplicationDefined);
    g_signal_connect(popoverWidget_, "closed", G_CALLBACK(+[](GtkPopover*, gpointer self) {
                         auto* presenter = static_cast<PopoverPresenter*>(self);
                         // The close is handed on only while the model still counts the popover as
                         // shown; the model's behaviour then decides what the click outside does.
                         if (presenter->popover_->isShown()) {
                             presenter->context_.act([presenter] { presenter->context_.input.clickOutside(); });
                         }
                     }),
                     this);
}

PopoverPresenter::~PopoverPresenter() {
    // The view presenters go first, while the popover widget they sit in still exists. The
    // handlers are then disconnected so that a "closed" signal raised by the destroy cannot reach
    // this half-destroyed presenter.
    children_.clear();
    content_.reset();
    g_signal_handlers_disconnect_by_data(popoverWidget_, this);
    gtk_widget_destroy(popoverWidget_);
    g_object_unref(popoverWidget_);
}

void PopoverPresenter::sync() {
    SyncScope scope(context_);
    const Ref<ui::View>& content = popover_->window()->contentView();
    // The old presenter goes before the new one is added. A null result from makeViewPresenter
    // leaves the overlay empty.
    if (!content_ || content_->view() != content) {
        content_.reset();
        content_ = makeViewPresenter(content, context_);
        if (content_) {
            gtk_container_add(GTK_CONTAINER(overlay_), content_->widget());
        }
    }
    if (content_) {
        content_->sync();
    }
    syncChildWindows();
    // Pops up only while the popover is hidden, so repeated syncs do not reopen it.
    if (!gtk_widget_get_visible(popoverWidget_)) {
        gtk_popover_popup(GTK_POPOVER(popoverWidget_));
    }
}

const ViewPresenter* PopoverPresenter::find(const ui::View& view) const {
    if (const ViewPresenter* found = content_ ? content_->find(view) : nullptr) {
        return found;
    }
    // The content is searched before the child windows.
    for (const auto& [window, presenter] : children_) {
        if (const ViewPresenter* found = presenter->find(view)) {
            return found;
        }
    }
    return nullptr;
}

void PopoverPresenter::syncChildWindows() {
    const auto& windows = popover_->window()->childWindows();
    // A child presenter is dropped when its window has left the list, is hidden, or has swapped
    // its content view. A swapped one is made again by the loop below in the same sync.
    erasePresentersWhere(children_, [&](const auto& child) {
        return std::none_of(windows.begin(), windows.end(), [&](const Ref<ui::Window>& window) {
            return window.get() == child.first && window->isVisible() && window->contentView() == child.second->view();
        });
    });
    for (const auto& window : windows) {
        const bool shown = std::any_of(children_.begin(), children_.end(),
                                       [&](const auto& child) { return child.first == window.get(); });
        // Skips windows that already have a presenter, are hidden, or have no content view.
        if (shown || !window->isVisible() || !window->contentView()) continue;
        auto presenter = makeViewPresenter(window->contentView(), context_);
        if (!presenter) continue;
        GtkWidget* widget = presenter->widget();
        gtk_widget_set_halign(widget, GTK_ALIGN_START);
        gtk_widget_set_valign(widget, GTK_ALIGN_START);
        gtk_widget_set_margin_start(widget, 4);
        gtk_widget_set_margin_top(widget, 4);
        gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), widget);
        children_.emplace_back(window.get(), std::move(presenter));
    }
    // Every child is synced, the ones just added as well as those kept.
    for (const auto& [window, presenter] : children_) {
        presenter->sync();
    }
}

}  // namespace platform::host::gtk
