// The file choosers of the preference panes as GTK draws them: each window
// says what to choose, and names the kind of files it lists.

#include <functional>
#include <optional>
#include <string>

#include "features/notifications/Notifications.h"
#include "platform/foundation/Strings.h"
#include "platform/sim/ScriptedUser.h"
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

}  // namespace
