// The stand-in user's answer to a file panel beside GTK's own chooser: a
// person's choice (typed, clicked, or the folder gone into) made in the
// chooser GTK shows, and the same choice handed by the stand-in
// (ScriptedUser::answerNextPanel), reach the panel as the same paths. The
// tests of the application choose files through the stand-in: what it hands
// must be what a desktop hands.

#include <gtk/gtk.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/host/gtk/GtkPresenters.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SimPlatform.h"
#include "platform/ui/Application.h"
#include "platform/ui/OpenPanel.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/ShownByGtk.h"

namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace {

// The panels the application opens, by what they let a person choose.
enum class Kind { Folder, AnyFile, Sounds, Picture };

void configure(ui::OpenPanel& panel, Kind kind, const fs::path& directory) {
    panel.setDirectory(directory.string());
    panel.setCanChooseFiles(kind != Kind::Folder);
    panel.setCanChooseDirectories(kind == Kind::Folder);
    panel.setAllowsMultipleSelection(kind == Kind::Sounds);
    if (kind == Kind::Sounds) panel.setAllowedFileTypes({"wav", "mp3"});
    if (kind == Kind::Picture) panel.setAllowedFileTypes({"png", "jpg"});
}

// How the person makes the choice in GTK's chooser.
enum class Way {
    Typed,               // the path typed into the location entry, then Return
    SelectedThenButton,  // the item clicked in its folder, then the choose button
    GoneIntoThenButton,  // into the folder, nothing selected, then the choose button
};

class StandInBesideGtkFilePanels : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        std::string pattern = (fs::temp_directory_path() / "korv-beside-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // Two folders inside: the location entry suggests no one of them past the typed name.
        fs::create_directories(folder_ / "Backup Drive" / "photos");
        fs::create_directories(folder_ / "Backup Drive" / "music");
        for (const char* name : {"bell.wav", "chime.mp3", "setup.iso", "face.png"}) {
            std::ofstream(folder_ / name) << "x";
        }
    }
    void TearDown() override {
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }

    // What the panel holds once the person has chosen in GTK's chooser; a
    // refused choice or none leaves it empty.
    std::vector<std::string> chosenInGtk(Kind kind, Way way, const std::vector<fs::path>& chosen) {
        auto sim = platform::sim::makeSimulatedPlatform({});
        platform::host::gtk::GtkPresenters presenters(*sim->application);
        auto panel = std::make_shared<ui::OpenPanel>(*sim->application);
        configure(*panel, kind, folder_);
        bool acted = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        sim->runLoop->setModalDriver([&](platform::RunLoop& loop) {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            if (GtkWidget* dialog = shown::fileChooser(); dialog != nullptr && !acted) {
                acted = true;
                choose(dialog, way, chosen);
            }
            if (std::chrono::steady_clock::now() > deadline) loop.abortModal();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            loop.advanceBy(0.005);
        });
        const int64_t response = panel->runModal();
        EXPECT_TRUE(acted) << "no chooser came";
        EXPECT_TRUE(GtkDesktop::pumpUntil([] { return shown::fileChooser() == nullptr; }));
        return response == ui::PanelResponse::OK ? panel->urls() : std::vector<std::string>{};
    }

    // What the panel holds once the stand-in has handed the same choice.
    std::vector<std::string> chosenByStandIn(Kind kind, const std::vector<fs::path>& chosen) {
        auto sim = platform::sim::makeSimulatedPlatform({});
        platform::sim::ScriptedUser user(*sim);
        auto panel = std::make_shared<ui::OpenPanel>(*sim->application);
        configure(*panel, kind, folder_);
        std::vector<std::string> paths;
        for (const fs::path& path : chosen) paths.push_back(path.string());
        user.answerNextPanel({true, paths});
        const int64_t response = panel->runModal();
        return response == ui::PanelResponse::OK ? panel->urls() : std::vector<std::string>{};
    }

    // The person's hands on the chooser, once it has read its folder.
    static void choose(GtkWidget* dialog, Way way, const std::vector<fs::path>& chosen) {
        auto* chooser = GTK_FILE_CHOOSER(dialog);
        GtkDesktop& desktop = *GtkDesktop::shared();
        GtkDesktop::pumpUntil([] { return false; }, 0.5);
        switch (way) {
        case Way::Typed: {
            desktop.typeIntoFileChooser(dialog, chosen.front().filename().string());
            return;
        }
        case Way::SelectedThenButton: {
            gtk_file_chooser_set_current_folder(chooser, chosen.front().parent_path().c_str());
            GdkPoint row{};
            if (!GtkDesktop::pumpUntil([&] { return rowShowing(dialog, chosen.front(), row); })) {
                ADD_FAILURE() << "the chooser lists no " << chosen.front();
                return;
            }
            // The pointer rests on the row before the click, as a hand's does.
            desktop.typeText("", row);
            GtkDesktop::pumpUntil([] { return false; }, 0.3);
            desktop.click(row);
            GtkDesktop::pumpUntil([] { return false; }, 0.3);
            break;
        }
        case Way::GoneIntoThenButton:
            gtk_file_chooser_set_current_folder(chooser, chosen.front().c_str());
            break;
        }
        GtkDesktop::pumpUntil([] { return false; }, 0.5);
        desktop.clickWidget(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT));
    }

    // Where the chooser's list shows the file, on the screen.
    static bool rowShowing(GtkWidget* dialog, const fs::path& file, GdkPoint& at) {
        GtkWidget* found = shown::findWidget(dialog, GTK_TYPE_TREE_VIEW);
        GtkTreeView* list = found != nullptr && gtk_widget_get_mapped(found) ? GTK_TREE_VIEW(found) : nullptr;
        GtkTreeModel* model = list != nullptr ? gtk_tree_view_get_model(list) : nullptr;
        int fileColumn = -1;
        for (int column = 0; model != nullptr && column < gtk_tree_model_get_n_columns(model); ++column) {
            if (gtk_tree_model_get_column_type(model, column) == G_TYPE_FILE) {
                fileColumn = column;
                break;
            }
        }
        if (fileColumn < 0) return false;
        GtkTreeIter row;
        for (bool more = gtk_tree_model_get_iter_first(model, &row); more; more = gtk_tree_model_iter_next(model, &row)) {
            GFile* shownFile = nullptr;
            gtk_tree_model_get(model, &row, fileColumn, &shownFile, -1);
            gchar* path = shownFile != nullptr ? g_file_get_path(shownFile) : nullptr;
            const bool same = path != nullptr && file == path;
            g_free(path);
            if (shownFile != nullptr) g_object_unref(shownFile);
            if (!same) continue;
            GtkTreePath* treePath = gtk_tree_model_get_path(model, &row);
            GdkRectangle cell{};
            gtk_tree_view_get_cell_area(list, treePath, gtk_tree_view_get_column(list, 0), &cell);
            gtk_tree_path_free(treePath);
            int x = 0;
            int y = 0;
            gdk_window_get_origin(gtk_tree_view_get_bin_window(list), &x, &y);
            at = GdkPoint{x + cell.x + 40, y + cell.y + cell.height / 2};
            return cell.height > 0;
        }
        return false;
    }

    fs::path folder_;
};

TEST_F(StandInBesideGtkFilePanels, AChoiceInGtksChooserAndTheStandInsAnswerReachThePanelAlike) {
    const fs::path drive = folder_ / "Backup Drive";
    struct Case {
        const char* what;
        Kind kind;
        Way way;
        std::vector<fs::path> chosen;
    };
    const Case cases[] = {
        {"a drive's folder typed", Kind::Folder, Way::Typed, {drive}},
        {"a drive's folder clicked", Kind::Folder, Way::SelectedThenButton, {drive}},
        {"a picture clicked", Kind::Picture, Way::SelectedThenButton, {folder_ / "face.png"}},
        {"a sound clicked", Kind::Sounds, Way::SelectedThenButton, {folder_ / "chime.mp3"}},
        {"a drive's folder gone into", Kind::Folder, Way::GoneIntoThenButton, {drive / "photos"}},
        {"a download typed", Kind::AnyFile, Way::Typed, {folder_ / "setup.iso"}},
        {"a sound typed", Kind::Sounds, Way::Typed, {folder_ / "bell.wav"}},
        {"a picture typed", Kind::Picture, Way::Typed, {folder_ / "face.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> expected;
        for (const fs::path& path : c.chosen) expected.push_back(path.string());
        const std::vector<std::string> inGtk = chosenInGtk(c.kind, c.way, c.chosen);
        EXPECT_EQ(inGtk, expected) << "chosen in GTK's chooser";
        EXPECT_EQ(chosenByStandIn(c.kind, c.chosen), inGtk) << "handed by the stand-in";
    }
}

}  // namespace
