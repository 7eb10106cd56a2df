// A text field: an entry while editable (a person's typing and Return take
// the field's user paths), a label otherwise. Leaving an edited entry (Tab,
// a click elsewhere) ends the editing as Return does, so what was typed is
// kept either way; only Return goes on to the window's Return button.
//
// A counting label (its text changes every second) sits in a holder of its
// own (CountingHolder.h). Tabular figures keep each new count as wide as the
// last, and it wraps only while it must.

#include <algorithm>

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/host/gtk/CountingHolder.h"
#include "platform/ui/TextField.h"

namespace platform::host::gtk {

namespace {

GtkWidget* countingHolder(GtkWidget* label) {
    GtkWidget* holder = countingHolderNew(label);
    gtk_widget_show(label);
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum"));
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    pango_attr_list_unref(attributes);
    return holder;
}

GtkWidget* fieldWidget(const ui::TextField& field) {
    if (field.isEditable()) {
        return gtk_entry_new();
    }
    GtkWidget* label = gtk_label_new("");
    return field.isCounting() ? countingHolder(label) : label;
}

class TextFieldPresenter : public ViewPresenter {
public:
    TextFieldPresenter(const Ref<ui::TextField>& field, PresenterContext& context)
        : ViewPresenter(field, fieldWidget(*field), context),
          field_(*field),
          label_(shownTextField(widget())) {
        if (GTK_IS_ENTRY(widget())) {
            // The frame decides the width, not the toolkit's wide default.
            gtk_entry_set_width_chars(GTK_ENTRY(widget()), 2);
            g_signal_connect(widget(), "changed", G_CALLBACK(+[](GtkEditable*, gpointer self) {
                                 static_cast<TextFieldPresenter*>(self)->edited();
                             }),
                             this);
            g_signal_connect(widget(), "activate", G_CALLBACK(+[](GtkEntry*, gpointer self) {
                                 static_cast<TextFieldPresenter*>(self)->returned();
                             }),
                             this);
            g_signal_connect(widget(), "focus-out-event",
                             G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                                 auto* presenter = static_cast<TextFieldPresenter*>(self);
                                 if (presenter->edited_) presenter->left();
                                 return FALSE;
                             }),
                             this);
        } else {
            gtk_label_set_xalign(GTK_LABEL(label_), 0.0F);
            // A counting label wraps only while its text needs it (fitCount).
            gtk_label_set_line_wrap(GTK_LABEL(label_), field->isCounting() ? FALSE : TRUE);
        }
    }

private:
    void edited() {
        context_.act([this] {
            const std::string text = gtk_entry_get_text(GTK_ENTRY(widget()));
            edited_ = edited_ || text != field_.stringValue();
            context_.input.type(field_, text);
        });
    }
    void returned() {
        edited_ = false;
        context_.act([this] { context_.input.endEditing(field_); });
    }
    // Leaving ends the editing as Return does, but presses no Return button.
    void left() {
        edited_ = false;
        context_.act([this] { context_.input.leave(field_); });
    }

    void syncContent() override {
        const std::string text = field_.stringValue();
        if (GTK_IS_ENTRY(widget())) {
            auto* entry = GTK_ENTRY(widget());
            if (text != gtk_entry_get_text(entry)) {
                gtk_entry_set_text(entry, text.c_str());
            }
            const char* placeholder = gtk_entry_get_placeholder_text(entry);
            if (field_.placeholderString() != (placeholder != nullptr ? placeholder : "")) {
                gtk_entry_set_placeholder_text(entry, field_.placeholderString().c_str());
            }
            gtk_editable_set_editable(GTK_EDITABLE(entry), field_.isEditable());
        } else if (text != gtk_label_get_text(GTK_LABEL(label_))) {
            gtk_label_set_text(GTK_LABEL(label_), text.c_str());
        }
        if (field_.isCounting()) fitCount(text);
    }

    // A wrapping label is measured height-for-width, its text shaped again
    // for each width asked: a counting one would pay that each second. It
    // wraps only while its text is wider than its frame. With tabular figures
    // a count no longer than one that fitted fits as well (a count's length
    // comes and goes as its units' words do), so only a longer count, or a
    // new frame width, is measured.
    void fitCount(const std::string& text) {
        const double width = field_.frame().width;
        if (width != fittedWidth_) {
            fittedWidth_ = width;
            longestFitting_ = 0;
        } else if (text.size() <= longestFitting_) {
            if (gtk_label_get_line_wrap(GTK_LABEL(label_))) gtk_label_set_line_wrap(GTK_LABEL(label_), FALSE);
            return;
        }
        ++context_.countsMeasured;
        PangoLayout* layout = gtk_widget_create_pango_layout(label_, text.c_str());
        pango_layout_set_attributes(layout, gtk_label_get_attributes(GTK_LABEL(label_)));
        int oneLine = 0;
        pango_layout_get_pixel_size(layout, &oneLine, nullptr);
        g_object_unref(layout);
        const gboolean wraps = width > 0 && oneLine > static_cast<int>(width) ? TRUE : FALSE;
        if (!wraps) longestFitting_ = std::max(longestFitting_, text.size());
        if (gtk_label_get_line_wrap(GTK_LABEL(label_)) != wraps) gtk_label_set_line_wrap(GTK_LABEL(label_), wraps);
    }

    ui::TextField& field_;
    GtkWidget* label_;  // the label shown, in its holder when counting; the entry when editable
    bool edited_ = false;  // typed into since the editing last ended
    size_t longestFitting_ = 0;  // a counting label's longest text measured to fit its frame's width
    double fittedWidth_ = -1;
};

}  // namespace

GtkWidget* shownTextField(GtkWidget* widget) {
    GtkWidget* label = countingHolderLabel(widget);
    return label != nullptr ? label : widget;
}

std::unique_ptr<ViewPresenter> makeTextFieldPresenter(const Ref<ui::TextField>& field, PresenterContext& context) {
    return std::make_unique<TextFieldPresenter>(field, context);
}

}  // namespace platform::host::gtk
