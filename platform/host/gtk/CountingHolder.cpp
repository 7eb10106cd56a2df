/*
 * A GtkFixed subtype that hands its whole size to one label: each of the five size queries is
 * forwarded to the label, and the label is allocated the holder's exact rectangle.
 * countingHolderNew records the label in the instance and puts it in the container. The remove
 * override clears that record, and from then on every size query answers zero. countingHolderLabel
 * checks the instance type before reading the record, so any widget may be passed to it.
 */
#include "platform/host/gtk/CountingHolder.h"

namespace {

// label is the single child that countingHolderNew put in; it is null once that child is removed.
struct KorvCountingHolder {
    GtkFixed parent;
    GtkWidget* label;
};

struct KorvCountingHolderClass {
    GtkFixedClass parentClass;
};

G_DEFINE_TYPE(KorvCountingHolder, korv_counting_holder, GTK_TYPE_FIXED)

void korv_counting_holder_init(KorvCountingHolder* holder) {
    holder->label = nullptr;
    // The resize-mode call is deprecated GTK API, so its warning is silenced around this one call.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_resize_mode(GTK_CONTAINER(holder), GTK_RESIZE_QUEUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

// The cast does not check the type; it is used only by the holder's own class functions, which GTK
// calls with a holder.
GtkWidget* heldLabel(GtkWidget* widget) { return reinterpret_cast<KorvCountingHolder*>(widget)->label; }

// Its size is the label's, in the label's own terms (none once the label
// was taken out, as its window is destroyed).
GtkSizeRequestMode holderRequestMode(GtkWidget* holder) {
    // With no label the holder reports a constant size, and each of its size answers is zero.
    return heldLabel(holder) != nullptr ? gtk_widget_get_request_mode(heldLabel(holder)) : GTK_SIZE_REQUEST_CONSTANT_SIZE;
}
void holderWidth(GtkWidget* holder, int* minimum, int* natural) {
    *minimum = *natural = 0;
    if (heldLabel(holder) != nullptr) gtk_widget_get_preferred_width(heldLabel(holder), minimum, natural);
}
void holderHeight(GtkWidget* holder, int* minimum, int* natural) {
    *minimum = *natural = 0;
    if (heldLabel(holder) != nullptr) gtk_widget_get_preferred_height(heldLabel(holder), minimum, natural);
}
void holderHeightForWidth(GtkWidget* holder, int width, int* minimum, int* natural) {
    *minimum = *natural = 0;
    if (heldLabel(holder) != nullptr) gtk_widget_get_preferred_height_for_width(heldLabel(holder), width, minimum, natural);
}
void holderWidthForHeight(GtkWidget* holder, int height, int* minimum, int* natural) {
    *minimum = *natural = 0;
    if (heldLabel(holder) != nullptr) gtk_widget_get_preferred_width_for_height(heldLabel(holder), height, minimum, natural);
}

// GtkFixed's own allocation is not chained to, so the 0,0 position given at gtk_fixed_put plays no
// part: the label gets the holder's exact rectangle.
void allocateLabelWhole(GtkWidget* holder, GtkAllocation* allocation) {
    gtk_widget_set_allocation(holder, allocation);
    if (heldLabel(holder) != nullptr) gtk_widget_size_allocate(heldLabel(holder), allocation);
}

void takeLabelOut(GtkContainer* holder, GtkWidget* child) {
    auto* self = reinterpret_cast<KorvCountingHolder*>(holder);
    // The record is cleared, so the size functions no longer forward to this child; the parent
    // class then does the actual removal.
    if (child == self->label) self->label = nullptr;
    GTK_CONTAINER_CLASS(korv_counting_holder_parent_class)->remove(holder, child);
}

void korv_counting_holder_class_init(KorvCountingHolderClass* holderClass) {
    auto* widgetClass = GTK_WIDGET_CLASS(holderClass);
    widgetClass->get_request_mode = holderRequestMode;
    widgetClass->get_preferred_width = holderWidth;
    widgetClass->get_preferred_height = holderHeight;
    widgetClass->get_preferred_height_for_width = holderHeightForWidth;
    widgetClass->get_preferred_width_for_height = holderWidthForHeight;
    widgetClass->size_allocate = allocateLabelWhole;
    GTK_CONTAINER_CLASS(holderClass)->remove = takeLabelOut;
}

}  // namespace

namespace platform::host::gtk {

GtkWidget* countingHolderNew(GtkWidget* label) {
    // g_object_new runs the init function, which leaves the label null. The label is recorded
    // before it is put in, so the remove override recognises it later.
    auto* holder = static_cast<KorvCountingHolder*>(g_object_new(korv_counting_holder_get_type(), nullptr));
    holder->label = label;
    gtk_fixed_put(GTK_FIXED(holder), label, 0, 0);
    return GTK_WIDGET(holder);
}

GtkWidget* countingHolderLabel(GtkWidget* widget) {
    // A widget of any other type yields nullptr without its memory being read as a holder.
    return G_TYPE_CHECK_INSTANCE_TYPE(widget, korv_counting_holder_get_type()) ? heldLabel(widget) : nullptr;
}

}  // namespace platform::host::gtk
