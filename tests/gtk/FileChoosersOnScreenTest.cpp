// The file choosers of the preference panes as GTK draws them: each window
// says what to choose, and names the kind of files it lists.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "features/drive_keepalive/RizorAvude.h"
#include "features/notifications/Notifications.h"
#include "platform/foundation/Strings.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SimDriveFolders.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Toolbar.h"
#include "tests/app/SessionFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/PresentedOnScreen.h"
#include "tests/gtk/ShownByGtk.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"

namespace {

class FileChoosersOnScreen : public PresentedOnScreen<SessionFixture> {};

struct ShownChooser {
    std::string title;
    std::optional<std::string> types;  // the chosen filter's name; none without a filter
};

TEST_F(FileChoosersOnScreen, EachChooserSaysWhatToChooseAndNamesItsFiles) {
    const auto& strings = *sim().strings;
    struct Case {
        const char* pane;
        std::function<platform::ui::SegmentedControl&()> addRemove;
        std::string title;
        std::optional<std::string> types;
    };
    const Case cases[] = {
        {"5Notifications", [this]() -> auto& { return *app().notifications().controls.soundAddRemove; },
         strings.localized("dialog_sound_title"), strings.localized("dialog_sound_types")},
    };
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, 101));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, c.pane));
        ASSERT_TRUE(pumpUntil([&] { return presenters_->widgetOf(c.addRemove()) != nullptr; }));
        // The person reads the chooser once it is on screen, then cancels it.
        std::optional<ShownChooser> shown;
        answerModalRunsOnScreen([&] {
            GtkWidget* dialog = shown::fileChooser();
            if (dialog == nullptr || shown) return;
            GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog));
            const char* name = filter != nullptr ? gtk_file_filter_get_name(filter) : nullptr;
            shown = ShownChooser{gtk_window_get_title(GTK_WINDOW(dialog)),
                                 name != nullptr ? std::optional<std::string>(name) : std::nullopt};
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        });
        ASSERT_TRUE(user().clickSegment(c.addRemove(), 0));
        ASSERT_TRUE(shown.has_value()) << "no chooser came";
        EXPECT_EQ(shown->title, c.title);
        EXPECT_EQ(shown->types, c.types);
        EXPECT_TRUE(pumpUntil([] { return shown::fileChooser() == nullptr; }));
    }
}

// A person adds a drive in the drive keep-alive pane: GTK's chooser opens in
// the folder of drives, the drive's folder name is typed into its location
// entry (Ctrl+L; a suggestion past the name taken back with Delete) and
// chosen with Return; the drive's row shows in the pane's table. The chooser
// offers no new folder: a drive is chosen, not made.
TEST_F(FileChoosersOnScreen, ADriveChosenInTheChooserShowsInTheDrivesTable) {
    const std::filesystem::path drive = sim().volumesFolder / "Backup Drive";
    std::filesystem::create_directories(drive / "photos");
    std::filesystem::create_directories(drive / "music");
    auto& drives = *sim().system().driveFolders;
    drives.addFolder(drive.string() + "/", {.volume = "Backup Drive"});
    drives.mount("Backup Drive");
    ASSERT_TRUE(user().click(*app().rizorAvude().enableBox));
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, 101));
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "3RizorAvude"));
    GtkWidget* table = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        table = presenters_->widgetOf(*app().rizorAvude().table);
        return table != nullptr && gtk_widget_get_mapped(table);
    }));

    bool typed = false;
    bool offersNewFolder = true;
    answerModalRunsOnScreen([&] {
        GtkWidget* dialog = shown::fileChooser();
        if (dialog == nullptr || typed) return;
        typed = true;
        offersNewFolder = gtk_file_chooser_get_create_folders(GTK_FILE_CHOOSER(dialog));
        GtkDesktop::pumpUntil([] { return false; }, 0.5);
        GtkDesktop::shared()->typeIntoFileChooser(dialog, drive.filename().string());
    });
    ASSERT_TRUE(user().clickSegment(*app().rizorAvude().addRemove, 0));
    EXPECT_TRUE(typed) << "no chooser came";
    EXPECT_FALSE(offersNewFolder) << "a drive is chosen, not made";
    std::vector<std::vector<std::string>> rows;
    EXPECT_TRUE(pumpUntil([&] {
        const auto shownTable = shown::table(table);
        rows = shownTable ? shownTable->rows : rows;
        return rows.size() == 1;
    })) << "rows: " << testing::PrintToString(rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].front(), "Backup Drive");
}

}  // namespace
