#include "platform/host/gtk/FilePanelPresenter.h"

#include <string>
#include <vector>

#include "platform/host/gtk/WorkArea.h"
#include "platform/ui/OpenPanel.h"

namespace platform::host::gtk {

namespace {

GtkFileChooserAction actionFor(const ui::SavePanel& panel) {
    const auto* open = dynamic_cast<const ui::OpenPanel*>(&panel);
    if (open == nullptr) {
        return GTK_FILE_CHOOSER_ACTION_SAVE;
    }
    return open->canChooseDirectories() && !open->canChooseFiles() ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                    : GTK_FILE_CHOOSER_ACTION_OPEN;
}

// Where the chooser is GTK's own dialog in this process (no portal draws it),
// it opens at the size it last had or one from the font: either may be larger
// than this screen, with its buttons off its edge.
void keepChooserInWorkArea(GtkWindow* parent) {
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* each = toplevels; each != nullptr; each = each->next) {
        auto* window = GTK_WINDOW(each->data);
        if (GTK_IS_FILE_CHOOSER_DIALOG(window) && gtk_widget_get_visible(GTK_WIDGET(window)) &&
            gtk_window_get_transient_for(window) == parent) {
            int width = 0;
            int height = 0;
            gtk_window_get_size(window, &width, &height);
            keepInWorkArea(window, width, height);
            // Sized again once mapped, when the window manager's frame is known.
            g_signal_connect(window, "map-event", G_CALLBACK(+[](GtkWidget* shown, GdkEvent*, gpointer) -> gboolean {
                                 keepInWorkArea(GTK_WINDOW(shown), gtk_widget_get_allocated_width(shown),
                                                gtk_widget_get_allocated_height(shown));
                                 return FALSE;
                             }),
                             nullptr);
        }
    }
    g_list_free(toplevels);
}

}  // namespace

FilePanelPresenter::FilePanelPresenter(Ref<ui::SavePanel> panel, PresenterContext& context, GtkWindow* parent)
    : panel_(std::move(panel)),
      context_(context),
      chooser_(gtk_file_chooser_native_new(panel_->message().empty() ? nullptr : panel_->message().c_str(), parent,
                                           actionFor(*panel_),
                                           panel_->prompt().empty() ? nullptr : panel_->prompt().c_str(), nullptr)) {
    auto* chooser = GTK_FILE_CHOOSER(chooser_);
    if (const auto* open = dynamic_cast<const ui::OpenPanel*>(panel_.get())) {
        gtk_file_chooser_set_select_multiple(chooser, open->allowsMultipleSelection());
    } else {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        gtk_file_chooser_set_create_folders(chooser, panel_->canCreateDirectories());
        if (!panel_->nameFieldStringValue().empty()) {
            gtk_file_chooser_set_current_name(chooser, panel_->nameFieldStringValue().c_str());
        }
    }
    if (!panel_->directory().empty()) {
        gtk_file_chooser_set_current_folder(chooser, panel_->directory().c_str());
    }
    if (!panel_->allowedFileTypes().empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        for (const std::string& type : panel_->allowedFileTypes()) {
            gtk_file_filter_add_pattern(filter, ("*." + type).c_str());
        }
        gtk_file_chooser_add_filter(chooser, filter);
    }
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser_), TRUE);
    g_signal_connect(chooser_, "response", G_CALLBACK(+[](GtkNativeDialog*, int response, gpointer self) {
                         static_cast<FilePanelPresenter*>(self)->responded(response);
                     }),
                     this);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser_));
    keepChooserInWorkArea(parent);
}

FilePanelPresenter::~FilePanelPresenter() {
    g_signal_handlers_disconnect_by_data(chooser_, this);
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(chooser_));
    g_object_unref(chooser_);
}

void FilePanelPresenter::responded(int response) {
    std::vector<std::string> paths;
    const bool ok = response == GTK_RESPONSE_ACCEPT;
    if (ok) {
        GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(chooser_));
        for (GSList* file = files; file != nullptr; file = file->next) {
            paths.emplace_back(static_cast<const char*>(file->data));
        }
        g_slist_free_full(files, g_free);
    }
    context_.act([&] { context_.input.answerPanel(*panel_, ok, std::move(paths)); });
}

}  // namespace platform::host::gtk
