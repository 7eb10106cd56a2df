/*
 * Turns what is dropped on an image well, PNG data or a list of file URIs, into an Image within
 * the limits of PngLimits. It hands that Image to UserInput::dropImage and logs why a drop was not
 * used. Choosing a picture through an open panel goes the same way: the chosen path is wrapped as
 * a one-line URI list and passed to dropOnImageWell. acceptImageDrops registers the two dropped
 * types on a widget.
 */
#include "platform/host/gtk/ImageWellDrop.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/PngImage.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/UserInput.h"

namespace platform::host::gtk {

namespace {

using graphics::Image;

// The first file of the list on this machine.
std::optional<std::string> firstLocalFile(std::span<const unsigned char> uriList) {
    // The copy supplies the terminating NUL that g_uri_list_extract_uris needs.
    const std::string text(uriList.begin(), uriList.end());
    gchar** uris = g_uri_list_extract_uris(text.c_str());
    std::optional<std::string> found;
    for (gchar** uri = uris; uri != nullptr && *uri != nullptr && !found; ++uri) {
        gchar* host = nullptr;
        // g_filename_from_uri gives null for a URI that names no local file name, and such entries
        // are skipped.
        gchar* path = g_filename_from_uri(*uri, &host, nullptr);
        if (path != nullptr &&
            (host == nullptr || g_str_equal(host, "localhost") || g_str_equal(host, g_get_host_name()))) {
            found = path;
        }
        g_free(path);
        g_free(host);
    }
    g_strfreev(uris);
    return found;
}

// Lives on the stack for the synchronous write and close, and the size-prepared handler reaches it
// through its user-data pointer.
struct SizeWatch {
    const graphics::PngLimits& limits;
    bool tooLarge = false;
};

// A picture in another format, read by the desktop's image loaders. Its size
// is known from its header, before any pixel is decoded: a loader told to
// make nothing of a picture too large stops there.
Ref<Image> imageThroughLoaders(std::span<const unsigned char> data, const graphics::PngLimits& limits,
                               std::string& problem) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    SizeWatch watch{limits};
    g_signal_connect(loader, "size-prepared",
                     G_CALLBACK(+[](GdkPixbufLoader* self, int width, int height, gpointer data) {
                         auto& watch = *static_cast<SizeWatch*>(data);
                         if (width > watch.limits.maxWidth || height > watch.limits.maxHeight) {
                             watch.tooLarge = true;
                             gdk_pixbuf_loader_set_size(self, 0, 0);
                         }
                     }),
                     &watch);
    // The loader is closed even after a failed write, and both must succeed for the pixbuf to be
    // used.
    const bool written = gdk_pixbuf_loader_write(loader, data.data(), data.size(), nullptr) != FALSE;
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr) != FALSE;
    // The pixbuf stays owned by the loader and goes away with the unref below.
    GdkPixbuf* pixbuf = written && closed && !watch.tooLarge ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    Ref<Image> image;
    if (watch.tooLarge) {
        problem = "the picture is too large";
    } else if (pixbuf == nullptr) {
        problem = "the file holds no picture";
    } else {
        cairo_surface_t* surface = gdk_cairo_surface_create_from_pixbuf(pixbuf, 1, nullptr);
        image = graphics::imageOfSurface(surface, limits, &problem);
        cairo_surface_destroy(surface);
    }
    g_object_unref(loader);
    return image;
}

Ref<Image> droppedPicture(std::string_view type, std::span<const unsigned char> data, std::string& problem) {
    const graphics::PngLimits limits;
    // Raw PNG data goes straight to the PNG decoder; only a URI list leads to reading a file.
    if (type == kDroppedPNGType) {
        return graphics::imageFromPNG(data, limits, &problem);
    }
    if (type != kDroppedURIListType) {
        problem = "it is neither a file nor a picture";
        return nullptr;
    }
    const std::optional<std::string> path = firstLocalFile(data);
    if (!path) {
        problem = "it names no file on this computer";
        return nullptr;
    }
    // The read is capped at the same byte limit the decoders apply.
    const std::optional<std::string> content = files::readRegularFile(*path, limits.maxBytes, &problem);
    if (!content) {
        return nullptr;
    }
    const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(content->data()),
                                               content->size());
    // The content, not the file name, picks the decoder: PNG data by its signature goes to the PNG
    // reader, and anything else is tried by the loaders.
    return graphics::hasPNGSignature(bytes) ? graphics::imageFromPNG(bytes, limits, &problem)
                                            : imageThroughLoaders(bytes, limits, problem);
}

// The file name endings of every format the image loaders read, as written
// in either case.
std::vector<std::string> pictureFileTypes() {
    std::vector<std::string> types;
    GSList* formats = gdk_pixbuf_get_formats();
    for (GSList* format = formats; format != nullptr; format = format->next) {
        gchar** extensions = gdk_pixbuf_format_get_extensions(static_cast<GdkPixbufFormat*>(format->data));
        for (gchar** extension = extensions; extension != nullptr && *extension != nullptr; ++extension) {
            // Each ending is listed both as the library gives it and in upper case, so "png" also
            // yields "PNG".
            gchar* upper = g_ascii_strup(*extension, -1);
            types.emplace_back(*extension);
            types.emplace_back(upper);
            g_free(upper);
        }
        g_strfreev(extensions);
    }
    // Only the list is freed; the format records belong to GdkPixbuf.
    g_slist_free(formats);
    return types;
}

}  // namespace

bool dropOnImageWell(ui::UserInput& input, ui::ImageView& well, std::string_view type,
                     std::span<const unsigned char> data) {
    std::string problem;
    const Ref<Image> picture = droppedPicture(type, data, problem);
    if (picture && input.dropImage(well, picture)) {
        return true;
    }
    // A picture that decoded but was refused by dropImage replaces any decoding message with this
    // one.
    if (picture) {
        problem = "the image well takes no picture now";
    }
    input.application().log().write("Dropped picture not used: " + problem);
    return false;
}

bool chooseImageForWell(ui::UserInput& input, ui::ImageView& well) {
    // A read-only or disabled well opens no panel.
    if (!well.isEditable() || !well.isEnabled()) {
        return false;
    }
    auto panel = std::make_shared<ui::OpenPanel>(input.application());
    panel->setTitle("Choose a Picture");
    panel->setAllowedFileTypes(pictureFileTypes());
    panel->setAllowedFileTypesName("Pictures");
    panel->setCanChooseDirectories(false);
    panel->setAllowsMultipleSelection(false);
    const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    panel->setDirectory(pictures != nullptr ? pictures : g_get_home_dir());
    // A cancelled panel or an empty choice returns false without a log line.
    if (panel->runModal() != ui::PanelResponse::OK || panel->url().empty()) {
        return false;
    }
    // g_filename_to_uri fails for a relative or otherwise unusable path. A valid path becomes a
    // file URI that firstLocalFile accepts, since it has no host.
    gchar* uri = g_filename_to_uri(panel->url().c_str(), nullptr, nullptr);
    if (uri == nullptr) {
        input.application().log().write("Chosen picture not used: its name is no file name");
        return false;
    }
    // The CRLF ending follows the text/uri-list form, so the chosen file is read and size-checked
    // exactly as a dropped one.
    const std::string list = std::string(uri) + "\r\n";
    g_free(uri);
    return dropOnImageWell(input, well, kDroppedURIListType,
                           {reinterpret_cast<const unsigned char*>(list.data()), list.size()});
}

void acceptImageDrops(GtkWidget* widget, bool accept) {
    if (!accept) {
        // Turning drops off removes the whole drag destination from the widget.
        gtk_drag_dest_unset(widget);
        return;
    }
    // The types are literals, which GTK only reads.
    GtkTargetEntry targets[] = {{const_cast<gchar*>(kDroppedPNGType.data()), 0, 0},
                                {const_cast<gchar*>(kDroppedURIListType.data()), 0, 0}};
    // Dropping is answered by the presenter: a refused picture is a failed drop.
    gtk_drag_dest_set(widget, static_cast<GtkDestDefaults>(GTK_DEST_DEFAULT_MOTION | GTK_DEST_DEFAULT_HIGHLIGHT),
                      targets, G_N_ELEMENTS(targets), GDK_ACTION_COPY);
}

}  // namespace platform::host::gtk
