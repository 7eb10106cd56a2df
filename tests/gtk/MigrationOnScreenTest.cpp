// The question on the first start after an upgrade, on a virtual display
// before any other window of the program: "Back Up…" brings the desktop's
// save chooser, titled and proposing the backup's name; Escape cancels it
// and the question comes back, where Quit ends the program. Shown before the
// rest of the launch, the question and the chooser carry Korvane's icon all
// the same.

#include <string>
#include <vector>

#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "tests/app/AppFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/PresentedOnScreen.h"
#include "tests/gtk/ShownIcons.h"
#include "tests/gtk/ShownByGtk.h"

namespace {

class MigrationOnScreen : public PresentedOnScreen<AppFixtureBeforeLaunch> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        AppFixtureBeforeLaunch::SetUp();
        store("Enable Verbose Logging", 0);
        present();
    }
};

// The message dialog on screen, if one is.
GtkWidget* questionOnScreen() {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w != nullptr; w = w->next) {
        if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) found = GTK_WIDGET(w->data);
    }
    g_list_free(windows);
    return found;
}

TEST_F(MigrationOnScreen, BackUpShowsTheSaveChooserAndEscapeBringsTheQuestionBack) {
    enum class Step { BackUp, Chooser, Quit, Done } step = Step::BackUp;
    int passesShown = 0;
    std::string title;
    std::string proposedName;
    std::vector<ShownIcon> questionIcons;
    std::vector<ShownIcon> chooserIcons;
    GtkDesktop& desktop = *GtkDesktop::shared();
    // Each step waits until what it acts on has been on screen for a moment.
    const auto shownAWhile = [&](GtkWidget* widget) {
        if (widget == nullptr) return false;
        if (++passesShown < 40) return false;
        passesShown = 0;
        return true;
    };
    answerModalRunsOnScreen([&] {
        switch (step) {
            case Step::BackUp:
                if (GtkWidget* question = questionOnScreen(); shownAWhile(question)) {
                    questionIcons = iconsOf(question);
                    desktop.click(GtkDesktop::screenPoint(gtk_dialog_get_widget_for_response(GTK_DIALOG(question), 2)));
                    step = Step::Chooser;
                }
                break;
            case Step::Chooser:
                if (GtkWidget* chooser = shown::fileChooser(); shownAWhile(chooser)) {
                    GtkDesktop::screenshot(GTK_WINDOW(chooser), "migration-backup-chooser");
                    chooserIcons = iconsOf(chooser);
                    title = gtk_window_get_title(GTK_WINDOW(chooser)) ? gtk_window_get_title(GTK_WINDOW(chooser)) : "";
                    gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(chooser));
                    proposedName = name ? name : "";
                    g_free(name);
                    desktop.pressKey(GDK_KEY_Escape, GtkDesktop::screenPoint(chooser));
                    step = Step::Quit;
                }
                break;
            case Step::Quit:
                if (GtkWidget* question = questionOnScreen(); shownAWhile(question)) {
                    desktop.click(GtkDesktop::screenPoint(gtk_dialog_get_widget_for_response(GTK_DIALOG(question), 3)));
                    step = Step::Done;
                }
                break;
            case Step::Done:
                break;
        }
    });
    launch();
    ASSERT_EQ(step, Step::Quit) << "the save chooser never came, or stayed";
    EXPECT_EQ(title, sim().strings->localized("korv3_prefs_cnvrt_backup_title"));
    EXPECT_EQ(proposedName, "Korvane3Preferences.plist");
    EXPECT_TRUE(carriesDrawnPicture(questionIcons, 32)) << "the question shows the desktop's default icon";
    EXPECT_TRUE(carriesDrawnPicture(chooserIcons, 32)) << "the save chooser shows the desktop's default icon";
    EXPECT_TRUE(pumpUntil([] { return shown::fileChooser() == nullptr; }));

    // Half a second later the question is asked again; Quit ends the program.
    advance(0.5);
    EXPECT_EQ(step, Step::Done) << "the question did not come back";
    EXPECT_TRUE(sim().application->isTerminated());
}

}  // namespace
