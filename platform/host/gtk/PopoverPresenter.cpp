#include "platform/host/gtk/PopoverPresenter.h"

namespace platform::host::gtk {

namespace {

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
    : popover_(std::move(popover)), context_(context), popoverWidget_(gtk_popover_new(relativeTo)) {
    g_object_ref_sink(popoverWidget_);
    if (const auto& positioning = popover_->positioning()) {
        const GdkRectangle rect{static_cast<int>(positioning->rect.x), static_cast<int>(positioning->rect.y),
                                std::max(1, static_cast<int>(positioning->rect.width)),
                                std::max(1, static_cast<int>(positioning->rect.height))};
        gtk_popover_set_pointing_to(GTK_POPOVER(popoverWidget_), &rect);
        gtk_popover_set_position(GTK_POPOVER(popoverWidget_), positionFor(positioning->edge));
    }
    gtk_popover_set_modal(GTK_POPOVER(popoverWidget_), popover_->behavior() != ui::PopoverBehavior::ApplicationDefined);
    g_signal_connect(popoverWidget_, "closed", G_CALLBACK(+[](GtkPopover*, gpointer self) {
                         auto* presenter = static_cast<PopoverPresenter*>(self);
                         if (presenter->popover_->isShown()) {
                             presenter->context_.act([presenter] { presenter->context_.input.clickOutside(); });
                         }
                     }),
                     this);
}

PopoverPresenter::~PopoverPresenter() {
    content_.reset();
    g_signal_handlers_disconnect_by_data(popoverWidget_, this);
    gtk_widget_destroy(popoverWidget_);
    g_object_unref(popoverWidget_);
}

void PopoverPresenter::sync() {
    SyncScope scope(context_);
    const Ref<ui::View>& content = popover_->window()->contentView();
    if (!content_ || content_->view() != content) {
        content_.reset();
        content_ = makeViewPresenter(content, context_);
        if (content_) {
            gtk_container_add(GTK_CONTAINER(popoverWidget_), content_->widget());
        }
    }
    if (content_) {
        content_->sync();
    }
    if (!gtk_widget_get_visible(popoverWidget_)) {
        gtk_popover_popup(GTK_POPOVER(popoverWidget_));
    }
}

}  // namespace platform::host::gtk
