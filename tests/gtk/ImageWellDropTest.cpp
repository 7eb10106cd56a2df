// Pictures dropped from the desktop on an image well: what a drag delivers
// (a file's URI or PNG bytes) reaches the well by the person's input path, a
// file that holds no acceptable picture changes nothing, and only editable
// image views take drops at all. A well shows as a framed field, and a click
// on it lets the person pick a picture file in the desktop's chooser.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <chrono>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/gtk/GtkPresenters.h"
#include "platform/host/gtk/ImageWellDrop.h"
#include "platform/sim/SimPlatform.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "tests/gtk/ModelOnScreen.h"
#include "tests/gtk/ShownByGtk.h"

namespace fs = std::filesystem;
namespace gtk = platform::host::gtk;
namespace ui = platform::ui;
using platform::Ref;
using platform::graphics::Rect;

namespace {

// A picture of one colour (0xRRGGBBAA) in the format, as a file or as bytes.
GdkPixbuf* plainPixbuf(int width, int height, guint32 rgba) {
    // Makes an 8-bit RGB picture with an alpha channel and fills every pixel with the one colour;
    // gdk_pixbuf_fill reads it as 0xRRGGBBAA, so 0xff0000ff is opaque red and 0x00ff00ff opaque
    // green. The caller owns the returned reference and must unref it.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
    gdk_pixbuf_fill(pixbuf, rgba);
    return pixbuf;
}
// The default opaque red is why later checks wait for the well to draw 0xff0000 at its centre. A
// failed ASSERT here returns only from this helper, so the calling test goes on after reporting
// it.
void savePicture(const fs::path& path, const char* format, int width, int height, guint32 rgba = 0xff0000ff) {
    GdkPixbuf* pixbuf = plainPixbuf(width, height, rgba);
    ASSERT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), format, nullptr, nullptr)) << path;
    g_object_unref(pixbuf);
}
// Encodes a green picture as PNG in memory, as a drag that offers image/png would deliver it; the
// GLib buffer is copied into the vector and then freed, so the result owns its bytes.
std::vector<unsigned char> pngBytes(int width, int height) {
    GdkPixbuf* pixbuf = plainPixbuf(width, height, 0x00ff00ff);
    gchar* buffer = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    g_free(buffer);
    g_object_unref(pixbuf);
    return bytes;
}
// Written in binary mode so every byte of the string lands on disk unchanged, including the NULs
// in the PNG header written below.
void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Ends each URI with CRLF, the line ending of a text/uri-list; an empty list gives no bytes at
// all, which the "nothing" case relies on.
std::vector<unsigned char> uriListOf(const std::vector<std::string>& uris) {
    std::string list;
    for (const std::string& uri : uris) {
        list += uri + "\r\n";
    }
    return {list.begin(), list.end()};
}
std::string fileURI(const fs::path& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string text = uri;
    g_free(uri);
    return text;
}

// Puts an editable image view (the well) and a plain, non-editable image view side by side in one
// window on the virtual display, with a fresh temporary folder for the pictures each test writes.
class ImageWellDrop : public ModelOnScreen {
protected:
    // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is passed as mutable
    // data; folder_ then names a new folder unique to this test.
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        std::string pattern = (fs::temp_directory_path() / "korv-drop-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        makeWindow({100, 300, 300, 160});
        well_->setEditable(true);
        well_->setFrame({20, 20, 100, 100});
        well_->setAction([this](platform::Object* sender) { actedBy_.push_back(sender); });
        picture_->setFrame({160, 20, 100, 100});
        window_->contentView()->addSubview(well_);
        window_->contentView()->addSubview(picture_);
        window_->makeKeyAndOrderFront();
        // Drawn pixels and drop targets exist only once GTK has mapped the widgets, so the tests
        // must not start before this.
        ASSERT_TRUE(pumpUntil([&] { return mapped(*well_) && mapped(*picture_); }));
        // Cleared so each test sees only the log lines its own drops cause.
        sim_->log->clear();
    }
    // The error_code overload keeps removal from throwing if the folder is already gone.
    void TearDown() override {
        ModelOnScreen::TearDown();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Delivers the drop through UserInput on the application, so the well receives it as the
    // person's event; answers whether dropOnImageWell took the picture.
    bool drop(std::string_view type, const std::vector<unsigned char>& data) {
        ui::UserInput input(*sim_->application);
        return gtk::dropOnImageWell(input, *well_, type, data);
    }
    // The colour (0xRRGGBB) the well's widget draws at a point, by default its centre.
    guint32 shownAtCentre(int x = -1, int y = -1) const {
        cairo_surface_t* surface = shown::drawn(widget(*well_));
        const guint32 pixel = shown::pixelAt(surface, x >= 0 ? x : cairo_image_surface_get_width(surface) / 2,
                                             y >= 0 ? y : cairo_image_surface_get_height(surface) / 2) &
                              0xffffff;
        cairo_surface_destroy(surface);
        return pixel;
    }

    fs::path folder_;
    Ref<ui::ImageView> well_ = std::make_shared<ui::ImageView>();
    Ref<ui::ImageView> picture_ = std::make_shared<ui::ImageView>();
    // Each sender passed to the well's action, in order; comparing it with a one-element vector
    // proves the action fired exactly once, and for the well.
    std::vector<platform::Object*> actedBy_;
};

}  // namespace

// The well accepts both kinds of data a desktop drag offers, while the plain picture view has no
// target list at all.
TEST_F(ImageWellDrop, OnlyEditableImageViewsAreDropTargets) {
    GtkTargetList* targets = gtk_drag_dest_get_target_list(widget(*well_));
    ASSERT_NE(targets, nullptr);
    for (const char* type : {"image/png", "text/uri-list"}) {
        EXPECT_TRUE(gtk_target_list_find(targets, gdk_atom_intern(type, FALSE), nullptr)) << type;
    }
    EXPECT_EQ(gtk_drag_dest_get_target_list(presenters_->widgetOf(*picture_)), nullptr);

    well_->setEditable(false);
    // Waited for rather than checked at once, because the widget changes only after the pending
    // work has run.
    EXPECT_TRUE(pumpUntil([&] { return gtk_drag_dest_get_target_list(widget(*well_)) == nullptr; }));
}

TEST_F(ImageWellDrop, ADroppedPictureGoesToTheWellByThePersonsPathAndShows) {
    savePicture(folder_ / "red.png", "png", 12, 10);
    savePicture(folder_ / "photo.jpg", "jpeg", 30, 20);
    savePicture(folder_ / "drawing.bmp", "bmp", 7, 9);
    const struct {
        const char* name;
        std::string_view type;
        std::vector<unsigned char> data;
        double width;
        double height;
    } accepted[] = {
        {"a PNG file", "text/uri-list", uriListOf({fileURI(folder_ / "red.png")}), 12, 10},
        {"the first local file of several", "text/uri-list",
         uriListOf({"https://example.org/x.png", fileURI(folder_ / "photo.jpg"), fileURI(folder_ / "red.png")}), 30,
         20},
        {"another format", "text/uri-list", uriListOf({"file://localhost" + (folder_ / "drawing.bmp").string()}), 7, 9},
        {"PNG bytes", "image/png", pngBytes(16, 8), 16, 8},
    };
    // Cleared per case so each drop must fire the action exactly once on its own.
    for (const auto& c : accepted) {
        actedBy_.clear();
        ASSERT_TRUE(drop(c.type, c.data)) << c.name << ": " << ::testing::PrintToString(sim_->log->lines());
        ASSERT_TRUE(well_->image()) << c.name;
        EXPECT_EQ(well_->image()->size().width, c.width) << c.name;
        EXPECT_EQ(well_->image()->size().height, c.height) << c.name;
        EXPECT_EQ(actedBy_, std::vector<platform::Object*>{well_.get()}) << c.name;
    }
    // The application's current event is still set after the drops, since each one came in as the
    // person's input.
    EXPECT_TRUE(sim_->application->currentEvent());  // each came in as the person's event
    EXPECT_TRUE(sim_->log->lines().empty()) << ::testing::PrintToString(sim_->log->lines());

    // Red.png is dropped again so the last picture in the well is the red one the pixel check
    // waits for.
    ASSERT_TRUE(drop("text/uri-list", uriListOf({fileURI(folder_ / "red.png")})));
    EXPECT_TRUE(pumpUntil([&] { return shownAtCentre() == 0xff0000; }));
}

// Every case names a file or data the well must refuse; each is expected to leave the picture and
// the action untouched and to log exactly one line giving its reason.
TEST_F(ImageWellDrop, WhatHoldsNoAcceptablePictureChangesNothingAndIsSaidOnce) {
    writeBytes(folder_ / "notes.txt", "not a picture\n");
    // A PNG whose header claims more pixels than a well takes: refused before decoding.
    writeBytes(folder_ / "huge.png",
               std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x13\x88\0\0\x13\x88", 24) + std::string(64, '\0'));
    // Only 4097 pixels in all, in a single row, yet it is expected to be refused as a picture too
    // large.
    savePicture(folder_ / "wide.jpg", "jpeg", 4097, 1);
    // Sparse: large on the books, nothing on disk.
    writeBytes(folder_ / "big.png", "\x89PNG");
    // (16 << 20) + 1 = 16,777,217 bytes, one byte past 16 MiB, and expected to be refused as a
    // file too large.
    fs::resize_file(folder_ / "big.png", (16u << 20) + 1);
    // The FIFO and the folder carry a .png name, so their refusal cannot rest on the name and must
    // come from the kind of file.
    ASSERT_EQ(::mkfifo((folder_ / "fifo.png").c_str(), 0600), 0);
    fs::create_directory(folder_ / "folder.png");
    const struct {
        const char* name;
        std::string_view type;
        std::vector<unsigned char> data;
        const char* said;
    } refused[] = {
        {"a text file", "text/uri-list", uriListOf({fileURI(folder_ / "notes.txt")}), "the file holds no picture"},
        {"a PNG too large", "text/uri-list", uriListOf({fileURI(folder_ / "huge.png")}), "the picture is too large"},
        {"another format too large", "text/uri-list", uriListOf({fileURI(folder_ / "wide.jpg")}),
         "the picture is too large"},
        {"a file too large", "text/uri-list", uriListOf({fileURI(folder_ / "big.png")}), "the file is too large"},
        {"a missing file", "text/uri-list", uriListOf({fileURI(folder_ / "gone.png")}), "the file cannot be opened"},
        {"a FIFO", "text/uri-list", uriListOf({fileURI(folder_ / "fifo.png")}), "it is not a regular file"},
        {"a folder", "text/uri-list", uriListOf({fileURI(folder_ / "folder.png")}), "it is not a regular file"},
        {"a web address", "text/uri-list", uriListOf({"https://example.org/red.png"}),
         "it names no file on this computer"},
        {"another computer's file", "text/uri-list", uriListOf({"file://elsewhere.example/red.png"}),
         "it names no file on this computer"},
        {"bytes that are no PNG", "image/png", {'n', 'o'}, "the data is not a PNG"},
        {"nothing", "text/uri-list", {}, "it names no file on this computer"},
    };
    // Captured once, so that after all the refusals the well still holds this same image object.
    const Ref<platform::graphics::Image> before = well_->image();
    for (const auto& c : refused) {
        sim_->log->clear();
        EXPECT_FALSE(drop(c.type, c.data)) << c.name;
        EXPECT_EQ(sim_->log->lines(), std::vector<std::string>{std::string("Dropped picture not used: ") + c.said})
            << c.name;
    }
    EXPECT_EQ(well_->image(), before);
    EXPECT_TRUE(actedBy_.empty());

    // A good picture, but the well takes none while it is disabled.
    savePicture(folder_ / "red.png", "png", 12, 10);
    // The picture itself is good here, so this refusal can only come from the disabled state.
    well_->setEnabled(false);
    sim_->log->clear();
    EXPECT_FALSE(drop("text/uri-list", uriListOf({fileURI(folder_ / "red.png")})));
    EXPECT_EQ(sim_->log->lines(),
              std::vector<std::string>{"Dropped picture not used: the image well takes no picture now"});
    EXPECT_EQ(well_->image(), before);
    EXPECT_TRUE(actedBy_.empty());
}

TEST_F(ImageWellDrop, AWellIsAFramedFieldEmptyOrHoldingItsPicture) {
    // The centre of the empty well against its left edge: the two differ only when a frame is
    // drawn around the field.
    const guint32 inside = shownAtCentre();
    const guint32 frame = shownAtCentre(0);
    EXPECT_NE(frame, inside) << "no frame drawn round the empty well";
    // A plain picture view draws nothing of its own.
    GtkWidget* plain = widget(*picture_);
    EXPECT_FALSE(gtk_style_context_has_class(gtk_widget_get_style_context(plain), GTK_STYLE_CLASS_FRAME));

    savePicture(folder_ / "red.png", "png", 12, 10);
    ASSERT_TRUE(drop("text/uri-list", uriListOf({fileURI(folder_ / "red.png")})));
    EXPECT_TRUE(pumpUntil([&] { return shownAtCentre() == 0xff0000; }));
    // The picture keeps clear of the frame.
    EXPECT_NE(shownAtCentre(0), 0xff0000u);
}

namespace {

// While the chooser's modal run lasts, the person picks the file (or cancels)
// once the chooser shows it.
class ClickOnTheWell : public ImageWellDrop {
protected:
    // Replaces the modal run loop while the chooser is open: each pass drains GTK's pending work,
    // then either cancels the shown chooser or sets the wanted file and accepts only once the
    // chooser reports that file as selected. Each pass also moves the run loop's clock by 10 ms.
    void personPicks(std::optional<fs::path> picked) {
        sim_->runLoop->setModalDriver([this, picked](platform::RunLoop& loop) {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            if (GtkWidget* dialog = shown::fileChooser()) {
                ++choosersSeen_;
                if (!picked) {
                    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
                } else {
                    gchar* selected = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
                    // The chooser reads the folder first: the file is selected once it has.
                    const bool ready = selected != nullptr && picked->string() == selected;
                    g_free(selected);
                    ready ? gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT)
                          : static_cast<void>(gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), picked->c_str()));
                }
            }
            loop.advanceBy(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    }
    // Counts passes during which a chooser was on screen, not separate choosers; the tests only
    // compare it with zero.
    int choosersSeen_ = 0;
};

}  // namespace

TEST_F(ClickOnTheWell, AClickOpensTheChooserAndThePickedPictureGoesToTheWell) {
    savePicture(folder_ / "photo.jpg", "jpeg", 30, 20);
    personPicks(folder_ / "photo.jpg");
    GtkDesktop::shared()->clickWidget(widget(*well_));
    // 20 seconds are allowed because the chooser must read the folder before the file can be
    // selected.
    ASSERT_TRUE(pumpUntil([&] { return well_->image() != nullptr; }, 20.0));
    EXPECT_GT(choosersSeen_, 0);
    EXPECT_EQ(well_->image()->size().width, 30);
    EXPECT_EQ(well_->image()->size().height, 20);
    EXPECT_EQ(actedBy_, std::vector<platform::Object*>{well_.get()});
    // The first chooser must be gone before the next click, or the second run could find and
    // answer the old dialog.
    EXPECT_TRUE(pumpUntil([] { return shown::fileChooser() == nullptr; }));

    // Cancelled, the chooser changes nothing; a plain picture view opens none.
    const Ref<platform::graphics::Image> before = well_->image();
    choosersSeen_ = 0;
    personPicks(std::nullopt);
    GtkDesktop::shared()->clickWidget(widget(*well_));
    EXPECT_TRUE(pumpUntil([&] { return choosersSeen_ > 0 && shown::fileChooser() == nullptr; }, 20.0));
    EXPECT_EQ(well_->image(), before);
    choosersSeen_ = 0;
    // The plain picture view is clicked and one second pumped; with no chooser ever seen, a click
    // on it opens none.
    GtkDesktop::shared()->clickWidget(widget(*picture_));
    pumpUntil([] { return false; }, 1.0);
    EXPECT_EQ(choosersSeen_, 0);
    EXPECT_EQ(shown::fileChooser(), nullptr);
}

// A drag from another window through the X server, as a file manager's would
// come: the well asks for the file's URI, takes the picture and tells the
// source whether the drop succeeded.
class DragFromAnotherWindow : public ImageWellDrop {
protected:
    // GTEST_SKIP and ASSERT in the base SetUp return only from that call, so this one must check
    // and stop itself.
    void SetUp() override {
        ImageWellDrop::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Placed at x = 700, to the right of the test window's 300-pixel width from x = 100, so
        // the drag goes from one window to the other as it would from another program.
        source_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_move(GTK_WINDOW(source_), 700, 100);
        GtkWidget* handle = gtk_event_box_new();
        gtk_widget_set_size_request(handle, 80, 80);
        gtk_container_add(GTK_CONTAINER(source_), handle);
        // GtkTargetEntry takes a non-const name, hence the cast; the source offers only URI lists,
        // so the well has to ask for a file.
        GtkTargetEntry files[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
        gtk_drag_source_set(handle, GDK_BUTTON1_MASK, files, 1, GDK_ACTION_COPY);
        g_signal_connect(handle, "drag-data-get", G_CALLBACK(giveURI), this);
        // Runs when the drag finishes, successful or not, recording whether the destination
        // reported success.
        g_signal_connect(handle, "drag-end", G_CALLBACK(+[](GtkWidget*, GdkDragContext* drag, gpointer self) {
                             auto& test = *static_cast<DragFromAnotherWindow*>(self);
                             test.ended_ = true;
                             test.succeeded_ = gdk_drag_drop_succeeded(drag) != FALSE;
                         }),
                         this);
        gtk_widget_show_all(source_);
        handle_ = handle;
        ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(handle_); }));
    }
    // The source window is destroyed before the base teardown takes down the display-side state it
    // shares.
    void TearDown() override {
        if (source_ != nullptr) {
            gtk_widget_destroy(source_);
        }
        ImageWellDrop::TearDown();
    }

    // GTK asks for the data at the drop; the array holds one URI and ends in nullptr, as
    // gtk_selection_data_set_uris requires.
    static void giveURI(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer self) {
        gchar* uris[] = {const_cast<gchar*>(static_cast<DragFromAnotherWindow*>(self)->uri_.c_str()), nullptr};
        gtk_selection_data_set_uris(data, uris);
    }

    // Drags the URI from the source onto the well; answers whether the source heard that the drop succeeded.
    bool dragOntoWell(const std::string& uri) {
        // Flags are reset so a previous drag's result cannot be read as this one's. Between
        // pointer steps 30 ms of GTK work is run so each motion is handled; this uses the X
        // server's hands, so on Wayland the test fails.
        uri_ = uri;
        ended_ = succeeded_ = false;
        GtkDesktop::shared()->drag(
            GtkDesktop::screenPoint(handle_), GtkDesktop::screenPoint(widget(*well_)),
            [this] { pumpUntil([] { return false; }, 0.03); });
        EXPECT_TRUE(pumpUntil([&] { return ended_; }));
        return succeeded_;
    }

    GtkWidget* source_ = nullptr;
    GtkWidget* handle_ = nullptr;
    std::string uri_;
    bool ended_ = false;
    bool succeeded_ = false;
};

// The source hears success for a real picture and failure for a text file, and the refusal logs
// its single reason.
TEST_F(DragFromAnotherWindow, TheWellTakesADraggedFileAndRefusesAFileWithoutAPicture) {
    savePicture(folder_ / "red.png", "png", 12, 10);
    EXPECT_TRUE(dragOntoWell(fileURI(folder_ / "red.png")));
    ASSERT_TRUE(well_->image());
    EXPECT_EQ(well_->image()->size().width, 12);
    EXPECT_EQ(actedBy_, std::vector<platform::Object*>{well_.get()});

    writeBytes(folder_ / "notes.txt", "not a picture\n");
    const Ref<platform::graphics::Image> before = well_->image();
    EXPECT_FALSE(dragOntoWell(fileURI(folder_ / "notes.txt")));
    EXPECT_EQ(well_->image(), before);
    EXPECT_EQ(sim_->log->lines(), std::vector<std::string>{"Dropped picture not used: the file holds no picture"});
}
