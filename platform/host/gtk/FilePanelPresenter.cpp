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

constexpr const char* kUsePortal = "GTK_USE_PORTAL";

// The desktop offers its own file chooser where its portal runs with one
// (a portal without a chooser would answer every show with an error).
bool portalOffersFileChooser() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) return false;
    constexpr int kAnswerWithin = 2000;  // milliseconds
    GVariant* answer = g_dbus_connection_call_sync(
        bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.DBus.Properties",
        "Get", g_variant_new("(ss)", "org.freedesktop.portal.FileChooser", "version"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, kAnswerWithin, nullptr, nullptr);
    g_object_unref(bus);
    if (answer == nullptr) return false;
    g_variant_unref(answer);
    return true;
}

// Outside a sandbox GTK shows the portal's chooser only when its
// environment says so. It is said just while the chooser shows (GTK keeps
// what it read), so that no program Korvane starts inherits it; a person's
// own setting is left alone.
void showChooser(GtkNativeDialog* chooser) {
    const bool tell = g_getenv(kUsePortal) == nullptr && portalOffersFileChooser();
    if (tell) g_setenv(kUsePortal, "1", TRUE);
    gtk_native_dialog_show(chooser);
    if (tell) g_unsetenv(kUsePortal);
}

// The window's title says what to choose; a panel without one says it in its message.
const char* titleOf(const ui::SavePanel& panel) {
    if (!panel.title().empty()) return panel.title().c_str();
    return panel.message().empty() ? nullptr : panel.message().c_str();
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
      chooser_(gtk_file_chooser_native_new(titleOf(*panel_), parent, actionFor(*panel_),
                                           panel_->prompt().empty() ? nullptr : panel_->prompt().c_str(), nullptr)) {
    auto* chooser = GTK_FILE_CHOOSER(chooser_);
    // A folder chooser offers a new folder unless told not to.
    gtk_file_chooser_set_create_folders(chooser, panel_->canCreateDirectories());
    if (const auto* open = dynamic_cast<const ui::OpenPanel*>(panel_.get())) {
        gtk_file_chooser_set_select_multiple(chooser, open->allowsMultipleSelection());
    } else {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        if (!panel_->nameFieldStringValue().empty()) {
            gtk_file_chooser_set_current_name(chooser, panel_->nameFieldStringValue().c_str());
        }
    }
    if (!panel_->directory().empty()) {
        gtk_file_chooser_set_current_folder(chooser, panel_->directory().c_str());
    } else if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE) {
        // Left to GTK, a save chooser opens in the folder the program was
        // started from, which is no place a person keeps things.
        gtk_file_chooser_set_current_folder(chooser, g_get_home_dir());
    }
    if (!panel_->allowedFileTypes().empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        if (!panel_->allowedFileTypesName().empty()) {
            gtk_file_filter_set_name(filter, panel_->allowedFileTypesName().c_str());
        }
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
    showChooser(GTK_NATIVE_DIALOG(chooser_));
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
        // As addresses: a portal's chooser may hand a file of no local path,
        // which the panel's answer then names (a file name list would drop it unsaid).
        GSList* files = gtk_file_chooser_get_uris(GTK_FILE_CHOOSER(chooser_));
        for (GSList* file = files; file != nullptr; file = file->next) {
            paths.emplace_back(static_cast<const char*>(file->data));
        }
        g_slist_free_full(files, g_free);
    }
    context_.act([&] { context_.input.answerPanel(*panel_, ok, std::move(paths)); });
}

}  // namespace platform::host::gtk
