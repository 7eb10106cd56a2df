// Alerts and file panels on a virtual display while Korvane's own modal run
// waits in GLib's main context: a person's Return, Escape or click in the
// dialog, or a file picked in the desktop's chooser, answers through the
// alert's or panel's user path, and the dialog goes.

#include <optional>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/glib/GLibRunLoopWaiter.h"
#include "platform/host/gtk/GtkPresenters.h"
#include "platform/sim/SimPlatform.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Popover.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/ShownByGtk.h"

namespace gtk = platform::host::gtk;
namespace ui = platform::ui;

namespace {

class ModalRunOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        sim_ = platform::sim::makeSimulatedPlatform({});
        loop_.setWaiter(std::make_unique<platform::host::GLibRunLoopWaiter>());
        app_ = std::make_shared<ui::Application>(ui::Application::Services{
            loop_, *sim_->localCenter, *sim_->distributedCenter, *sim_->workspace, *sim_->screens, *sim_->log});
        presenters_ = std::make_unique<gtk::GtkPresenters>(*app_);
        // Whatever goes wrong, the modal run ends.
        loop_.scheduleTimer(10.0, false, [this](platform::Timer&) { app_->abortModal(); }, {},
                            platform::RunLoopModes::Common);
    }
    void TearDown() override {
        presenters_.reset();
        app_.reset();
    }

    platform::Ref<ui::Alert> makeAlert() {
        auto alert = std::make_shared<ui::Alert>(*app_);
        alert->setMessageText("Keep the computer awake?");
        alert->setInformativeText("The session runs until you end it.");
        alert->addButtonWithTitle("Keep Awake");
        alert->addButtonWithTitle("Cancel")->setKeyEquivalent("\x1b");
        return alert;
    }

    // Once the alert's dialog has been on screen for a moment (drawn), a
    // person acts on it (once).
    platform::Ref<platform::Timer> whenShown(const ui::Alert& alert, std::function<void(GtkWindow*)> act) {
        auto ticksShown = std::make_shared<int>(0);
        return loop_.scheduleTimer(
            0.05, true,
            [this, &alert, ticksShown, act = std::move(act)](platform::Timer&) {
                GtkWindow* dialog = presenters_->dialogOf(alert);
                if (dialog != nullptr && gtk_widget_get_mapped(GTK_WIDGET(dialog)) && ++*ticksShown == 3) {
                    act(dialog);
                }
            },
            {}, platform::RunLoopModes::Common);
    }

    // A person's click on the dialog's second button, through the X server.
    static void clickTheSecondButton(GtkWindow* dialog) {
        GtkDesktop::shared()->click(GtkDesktop::screenPoint(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 1)));
    }
    // The modal run ended after the time, whatever went wrong.
    platform::Ref<platform::Timer> abortAfter(double seconds) {
        return loop_.scheduleTimer(seconds, false, [this](platform::Timer&) { app_->abortModal(); }, {},
                                   platform::RunLoopModes::Common);
    }

    // The alerts' dialogs on screen.
    static int dialogsShown() {
        int shown = 0;
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w != nullptr; w = w->next) {
            if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) ++shown;
        }
        g_list_free(windows);
        return shown;
    }

    std::unique_ptr<platform::sim::SimPlatform> sim_;
    platform::RealClock clock_;
    platform::RunLoop loop_{clock_};
    std::shared_ptr<ui::Application> app_;
    std::unique_ptr<gtk::GtkPresenters> presenters_;
};

TEST_F(ModalRunOnScreen, APersonsKeyOrClickAnswersTheAlert) {
    struct Case {
        const char* name;
        std::function<void(GtkDesktop&, GtkWindow*)> act;
        int64_t response;
    };
    const std::vector<Case> cases{
        {"Return", [](GtkDesktop& desktop, GtkWindow* dialog) {
             GtkDesktop::screenshot(dialog, "alert");
             desktop.pressKey(GDK_KEY_Return, GtkDesktop::screenPoint(GTK_WIDGET(dialog)));
         }, ui::AlertResponse::FirstButton},
        {"Escape", [](GtkDesktop& desktop, GtkWindow* dialog) {
             desktop.pressKey(GDK_KEY_Escape, GtkDesktop::screenPoint(GTK_WIDGET(dialog)));
         }, ui::AlertResponse::SecondButton},
        {"a click on Cancel", [](GtkDesktop& desktop, GtkWindow* dialog) {
             desktop.click(GtkDesktop::screenPoint(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 1)));
         }, ui::AlertResponse::SecondButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = makeAlert();
        const auto person = whenShown(*alert, [&](GtkWindow* dialog) { c.act(*GtkDesktop::shared(), dialog); });
        EXPECT_EQ(alert->runModal(), c.response);
        person->invalidate();
        EXPECT_FALSE(alert->isUp());
        EXPECT_TRUE(GtkDesktop::pumpUntil([&] { return presenters_->dialogOf(*alert) == nullptr; }));
    }
}

// A notice with only OK is dismissed with Escape or its title bar's close,
// as every dialog of the desktop is; an alert of several buttons, none of
// them Escape's, draws no close and refuses one asked for, and keeps asking.
TEST_F(ModalRunOnScreen, EscapeAndTheCloseDismissAOneButtonAlert) {
    struct Case {
        const char* name;
        std::vector<const char*> buttons;
        std::function<void(GtkWindow*)> act;
        int64_t response;
        bool offersClose;  // a title-bar close is drawn only where it answers
    };
    const auto escape = [](GtkWindow* dialog) {
        GtkDesktop::shared()->pressKey(GDK_KEY_Escape, GtkDesktop::screenPoint(GTK_WIDGET(dialog)));
    };
    const std::vector<Case> cases{
        {"Escape on OK alone", {"OK"}, escape, ui::AlertResponse::FirstButton, true},
        {"the close on OK alone", {"OK"}, [](GtkWindow* dialog) { gtk_window_close(dialog); },
         ui::AlertResponse::FirstButton, true},
        {"the close on two without Escape", {"Convert", "Quit"}, [](GtkWindow* dialog) { gtk_window_close(dialog); },
         platform::kModalResponseAbort, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = std::make_shared<ui::Alert>(*app_);
        alert->setMessageText("Keep the computer awake?");
        for (const char* title : c.buttons) alert->addButtonWithTitle(title);
        std::optional<bool> offered;
        const auto person = whenShown(*alert, [&](GtkWindow* dialog) {
            // Over no window of ours, it has a taskbar entry of its own to be found by, named.
            EXPECT_FALSE(gtk_window_get_skip_taskbar_hint(dialog));
            EXPECT_STREQ(gtk_window_get_title(dialog), "Korvane");
            offered = gtk_window_get_deletable(dialog) != FALSE;
            c.act(dialog);
        });
        const auto giveUp = abortAfter(3.0);
        EXPECT_EQ(alert->runModal(), c.response);
        EXPECT_EQ(offered, c.offersClose);
        person->invalidate();
        giveUp->invalidate();
        EXPECT_TRUE(GtkDesktop::pumpUntil([&] { return presenters_->dialogOf(*alert) == nullptr; }));
    }
}

// The desktop's file chooser (the toolkit's own dialog where no portal
// answers) stands for an open panel; what the person picks is the panel's answer.
TEST_F(ModalRunOnScreen, AnOpenPanelIsAnsweredInTheDesktopsFileChooser) {
    const auto folder = std::filesystem::temp_directory_path() / ("korv-gtk-panel-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string picked = (folder / "Picked.aiff").string();
    fclose(fopen(picked.c_str(), "w"));
    const auto chooser = shown::fileChooser;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "chosen" : "cancelled");
        auto panel = std::make_shared<ui::OpenPanel>(*app_);
        panel->setDirectory(folder.string());
        const auto person = loop_.scheduleTimer(
            0.1, true,
            [&](platform::Timer& timer) {
                GtkWidget* dialog = chooser();
                if (dialog == nullptr) {
                    return;
                }
                if (ok) {
                    // The chooser reads the folder first: the file is selected once it has.
                    gchar* selected = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
                    const bool ready = selected != nullptr && picked == selected;
                    g_free(selected);
                    if (!ready) {
                        gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), picked.c_str());
                        return;
                    }
                }
                timer.invalidate();
                gtk_dialog_response(GTK_DIALOG(dialog), ok ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
            },
            {}, platform::RunLoopModes::Common);
        EXPECT_EQ(panel->runModal(), ok ? ui::PanelResponse::OK : ui::PanelResponse::Cancel);
        person->invalidate();
        EXPECT_EQ(panel->urls(), ok ? std::vector<std::string>{picked} : std::vector<std::string>{});
        EXPECT_TRUE(GtkDesktop::pumpUntil([&] { return chooser() == nullptr; }));
    }
    std::filesystem::remove_all(folder);
}

// A save panel that names no folder opens in the home folder, not in the
// folder the program happened to be started from.
TEST_F(ModalRunOnScreen, ASavePanelWithoutAFolderOpensInTheHomeFolder) {
    const auto started = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::optional<std::string> shownFolder;
    int looks = 0;
    auto panel = std::make_shared<ui::SavePanel>(*app_);
    panel->setNameFieldStringValue("Settings Backup");
    const auto person = loop_.scheduleTimer(
        0.1, true,
        [&](platform::Timer& timer) {
            GtkWidget* dialog = shown::fileChooser();
            if (dialog == nullptr) return;
            // The chooser names its folder once it has read it.
            gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
            if (folder == nullptr && ++looks < 30) return;
            timer.invalidate();
            shownFolder = folder != nullptr ? folder : "";
            g_free(folder);
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        },
        {}, platform::RunLoopModes::Common);
    EXPECT_EQ(panel->runModal(), ui::PanelResponse::Cancel);
    person->invalidate();
    std::filesystem::current_path(started);
    EXPECT_EQ(shownFolder, std::filesystem::canonical(g_get_home_dir()).string());
    EXPECT_TRUE(GtkDesktop::pumpUntil([] { return shown::fileChooser() == nullptr; }));
}

// The chooser remembers the size it last had, here that of a larger screen
// (or one the font made large): on this one it opens whole, its Open and
// Cancel buttons on the screen.
TEST_F(ModalRunOnScreen, TheFileChooserFitsTheScreen) {
    GSettings* chooserSettings = g_settings_new("org.gtk.Settings.FileChooser");
    g_settings_set(chooserSettings, "window-size", "(ii)", 1800, 1500);
    GdkRectangle area{};
    gdk_monitor_get_workarea(gdk_display_get_monitor(gdk_display_get_default(), 0), &area);
    const auto onScreen = [&](GtkWidget* widget) {
        GdkRectangle shown = GtkDesktop::screenRect(widget);
        if (widget == gtk_widget_get_toplevel(widget)) {
            gdk_window_get_frame_extents(gtk_widget_get_window(widget), &shown);
        }
        return shown.x >= area.x && shown.y >= area.y && shown.x + shown.width <= area.x + area.width &&
               shown.y + shown.height <= area.y + area.height;
    };
    bool looked = false;
    auto panel = std::make_shared<ui::OpenPanel>(*app_);
    const auto person = loop_.scheduleTimer(
        0.1, true,
        [&](platform::Timer& timer) {
            GtkWidget* dialog = shown::fileChooser();
            if (dialog == nullptr) return;
            // Once the toolkit has settled the size.
            GtkDesktop::pumpUntil([] { return false; }, 0.3);
            timer.invalidate();
            looked = true;
            GtkDesktop::screenshot(GTK_WINDOW(dialog), "file-chooser");
            EXPECT_TRUE(onScreen(dialog)) << gtk_widget_get_allocated_width(dialog) << "x"
                                          << gtk_widget_get_allocated_height(dialog) << " on a " << area.width << "x"
                                          << area.height << " work area";
            for (const int response : {GTK_RESPONSE_ACCEPT, GTK_RESPONSE_CANCEL}) {
                GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
                ASSERT_NE(button, nullptr);
                EXPECT_TRUE(onScreen(button)) << "button for response " << response << " is off the screen";
            }
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        },
        {}, platform::RunLoopModes::Common);
    EXPECT_EQ(panel->runModal(), ui::PanelResponse::Cancel);
    person->invalidate();
    EXPECT_TRUE(looked);
    g_settings_reset(chooserSettings, "window-size");
    g_object_unref(chooserSettings);
}

// An alert run while a sheet is up goes over the sheet, modal as the sheet
// is: the person's click reaches it, and once answered nothing of it stays
// and the keyboard is the sheet's again (not its parent's, which the sheet blocks).
TEST_F(ModalRunOnScreen, AnAlertOverASheetTakesThePersonsClickAndGoesWhole) {
    auto parent = std::make_shared<ui::Window>(*app_, platform::graphics::Rect{100, 100, 420, 320});
    parent->makeKeyAndOrderFront();
    auto sheet = std::make_shared<ui::Window>(*app_, platform::graphics::Rect{0, 0, 320, 200});
    ASSERT_TRUE(parent->beginSheet(sheet));
    ASSERT_TRUE(GtkDesktop::pumpUntil([&] {
        GtkWindow* shown = presenters_->gtkWindowOf(*sheet);
        return shown != nullptr && gtk_widget_get_mapped(GTK_WIDGET(shown));
    }));
    auto alert = makeAlert();
    const auto person = whenShown(*alert, [&](GtkWindow* dialog) {
        EXPECT_EQ(gtk_window_get_transient_for(dialog), presenters_->gtkWindowOf(*sheet));
        EXPECT_EQ(dialogsShown(), 1);
        GtkDesktop::shared()->click(GtkDesktop::screenPoint(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 1)));
    });
    EXPECT_EQ(alert->runModal(), ui::AlertResponse::SecondButton) << "the click reached the dialog";
    person->invalidate();
    EXPECT_TRUE(GtkDesktop::pumpUntil([&] { return presenters_->dialogOf(*alert) == nullptr && dialogsShown() == 0; }));
    EXPECT_TRUE(GtkDesktop::pumpUntil([&] {
        return GtkDesktop::keyboardWindow() == GtkDesktop::xWindowOf(GTK_WIDGET(presenters_->gtkWindowOf(*sheet)));
    }, 2.0)) << "the keyboard is the sheet's";
    parent->endSheet(sheet.get(), 0);
}

// A sheet or a popover (each holding the toolkit's grab while shown) that
// comes with a question, shown in the same turn just before it is asked
// (before the toolkit drew either) or while it is up, stays under it: the
// person's click reaches the alert's button.
TEST_F(ModalRunOnScreen, ASheetOrPopoverShownWithAnAlertLeavesTheAlertThePersonsClick) {
    struct Case {
        const char* name;
        bool sheet;
        bool whileUp;
    };
    for (const Case& c : {Case{"a sheet begun just before it", true, false}, Case{"a popover shown just before it", false, false},
                          Case{"a sheet begun while it is up", true, true}, Case{"a popover shown while it is up", false, true}}) {
        SCOPED_TRACE(c.name);
        auto parent = std::make_shared<ui::Window>(*app_, platform::graphics::Rect{100, 100, 420, 320});
        auto anchor = std::make_shared<ui::Button>("Here");
        anchor->setFrame({20, 20, 120, 26});
        parent->contentView()->addSubview(anchor);
        parent->makeKeyAndOrderFront();
        const auto mapped = [](GtkWidget* widget) { return widget != nullptr && gtk_widget_get_mapped(widget); };
        ASSERT_TRUE(GtkDesktop::pumpUntil([&] { return mapped(presenters_->widgetOf(*anchor)); }));
        auto sheet = std::make_shared<ui::Window>(*app_, platform::graphics::Rect{0, 0, 320, 200});
        auto popover = std::make_shared<ui::Popover>(*app_);
        auto content = std::make_shared<ui::View>(platform::graphics::Rect{0, 0, 200, 100});
        popover->setContentViewController(std::make_shared<ui::ViewController>(content));
        popover->setBehavior(ui::PopoverBehavior::Transient);
        const auto comes = [&] {
            if (c.sheet) {
                parent->beginSheet(sheet);
            } else {
                popover->show(anchor->bounds(), anchor, ui::RectEdge::MinY);
            }
        };
        const auto cameOnScreen = [&] {
            return c.sheet ? mapped(GTK_WIDGET(presenters_->gtkWindowOf(*sheet))) : mapped(presenters_->widgetOf(*content));
        };
        auto alert = makeAlert();
        if (!c.whileUp) comes();
        bool came = !c.whileUp;
        int ticksBoth = 0;
        const auto person = loop_.scheduleTimer(
            0.05, true,
            [&](platform::Timer&) {
                GtkWindow* dialog = presenters_->dialogOf(*alert);
                if (dialog == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(dialog))) return;
                if (!came) {
                    came = true;
                    comes();
                }
                if (!cameOnScreen() || ++ticksBoth != 4) return;
                if (c.sheet) {
                    EXPECT_EQ(gtk_window_get_transient_for(dialog), presenters_->gtkWindowOf(*sheet)) << "over the sheet";
                }
                clickTheSecondButton(dialog);
            },
            {}, platform::RunLoopModes::Common);
        const auto giveUp = abortAfter(5.0);
        EXPECT_EQ(alert->runModal(), ui::AlertResponse::SecondButton) << "the click reached the dialog";
        EXPECT_GE(ticksBoth, 4) << "the alert and what came with it were on screen together";
        person->invalidate();
        giveUp->invalidate();
        popover->close();
        if (sheet->isSheet()) parent->endSheet(sheet.get(), 0);
        parent->orderOut();
        EXPECT_TRUE(GtkDesktop::pumpUntil([&] { return dialogsShown() == 0 && presenters_->gtkWindowOf(*parent) == nullptr; }));
    }
}

// A question asked while another is up runs inside the earlier one's modal
// run, which returns only after it. The earlier one ended to make way (the
// download item chosen again), its dialog goes at once: the later one is the
// only dialog on screen and takes the person's click.
TEST_F(ModalRunOnScreen, AnAlertEndedForANewOneGoesWhileTheNewOneIsUp) {
    auto earlier = makeAlert();
    auto later = makeAlert();
    int64_t laterResponse = 0;
    platform::Ref<platform::Timer> person;
    const auto askAgain = whenShown(*earlier, [&](GtkWindow*) {
        app_->abortModal();
        person = whenShown(*later, [&](GtkWindow* dialog) {
            EXPECT_EQ(presenters_->dialogOf(*earlier), nullptr);
            EXPECT_EQ(dialogsShown(), 1);
            GtkDesktop::shared()->click(
                GtkDesktop::screenPoint(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 1)));
        });
        laterResponse = later->runModal();
    });
    EXPECT_EQ(earlier->runModal(), platform::kModalResponseAbort);
    askAgain->invalidate();
    ASSERT_TRUE(person);
    person->invalidate();
    EXPECT_EQ(laterResponse, ui::AlertResponse::SecondButton) << "the click reached the later dialog";
    EXPECT_TRUE(GtkDesktop::pumpUntil([&] { return dialogsShown() == 0; }));
}

// A window of ours ordered front while an alert is up (a status item's
// popover opened again behind the question) goes under the alert's dialog:
// the person's click reaches the dialog, not the window lying over the screen.
TEST_F(ModalRunOnScreen, AWindowOrderedFrontWhileAnAlertIsUpLeavesTheAlertThePersonsClick) {
    struct Case {
        const char* name;
        bool shownBefore;
    };
    for (const Case& c : {Case{"shown anew", false}, Case{"ordered front again", true}}) {
        SCOPED_TRACE(c.name);
        auto cover = std::make_shared<ui::Window>(*app_, platform::graphics::Rect{0, 0, 1280, 1024});
        const auto coverShown = [&] {
            GtkWindow* shown = presenters_->gtkWindowOf(*cover);
            return shown != nullptr && gtk_widget_get_mapped(GTK_WIDGET(shown));
        };
        if (c.shownBefore) {
            cover->makeKeyAndOrderFront();
            ASSERT_TRUE(GtkDesktop::pumpUntil(coverShown));
        }
        auto alert = makeAlert();
        bool ordered = false;
        int ticksCovered = 0;
        const auto orderFront = whenShown(*alert, [&](GtkWindow*) {
            cover->makeKeyAndOrderFront();
            ordered = true;
        });
        const auto person = loop_.scheduleTimer(
            0.05, true,
            [&](platform::Timer&) {
                GtkWindow* dialog = presenters_->dialogOf(*alert);
                if (dialog == nullptr || !ordered || !coverShown() || ++ticksCovered != 4) return;
                clickTheSecondButton(dialog);
            },
            {}, platform::RunLoopModes::Common);
        const auto giveUp = abortAfter(5.0);
        EXPECT_EQ(alert->runModal(), ui::AlertResponse::SecondButton) << "the click reached the dialog";
        orderFront->invalidate();
        person->invalidate();
        giveUp->invalidate();
        cover->orderOut();
        EXPECT_TRUE(GtkDesktop::pumpUntil([&] { return dialogsShown() == 0 && !coverShown(); }));
    }
}

// A question run modally for the whole program (no sheet under it) holds
// every window of ours, as one over a sheet does: a key typed into a field
// of the window in front, and a person's click on its button, do nothing
// while it is up (a help's "?" clicked again showed a second help), and the
// question's own button still answers it.
TEST_F(ModalRunOnScreen, AnAlertRunForTheWholeProgramHoldsTheOtherWindows) {
    auto window = std::make_shared<ui::Window>(*app_, platform::graphics::Rect{0, 0, 1000, 700});
    auto button = ui::Button::push("?");
    button->setFrame({900, 640, 60, 30});
    int pressed = 0;
    button->setAction([&](platform::Object*) { ++pressed; });
    auto field = std::make_shared<ui::TextField>();
    field->setFrame({20, 20, 200, 26});
    window->contentView()->addSubview(button);
    window->contentView()->addSubview(field);
    window->setInitialFirstResponder(field);
    window->makeKeyAndOrderFront();
    ASSERT_TRUE(GtkDesktop::pumpUntil([&] {
        GtkWidget* shown = presenters_->widgetOf(*button);
        return shown != nullptr && gtk_widget_get_mapped(shown);
    }));
    auto alert = makeAlert();
    const auto person = whenShown(*alert, [&](GtkWindow* dialog) {
        // Over the window in front, where a window manager keeps it.
        EXPECT_EQ(gtk_window_get_transient_for(dialog), presenters_->gtkWindowOf(*window));
        EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(dialog)) << "its window's taskbar entry leads to it";
        GtkWidget* buttonShown = presenters_->widgetOf(*button);
        GtkWidget* fieldShown = presenters_->widgetOf(*field);
        const GdkRectangle dialogAt = GtkDesktop::screenRect(GTK_WIDGET(dialog));
        for (GtkWidget* behind : {buttonShown, fieldShown}) {
            const GdkRectangle at = GtkDesktop::screenRect(behind);
            ASSERT_FALSE(gdk_rectangle_intersect(&dialogAt, &at, nullptr)) << "the dialog covers the window's control";
        }
        // The keyboard given to the window, as a window manager may on a click there.
        gtk_window_present(presenters_->gtkWindowOf(*window));
        GtkDesktop::pumpUntil([] { return false; }, 0.3);
        GtkDesktop::shared()->typeText("x", GtkDesktop::screenPoint(fieldShown));
        GtkDesktop::shared()->click(GtkDesktop::screenPoint(buttonShown));
        GtkDesktop::pumpUntil([] { return false; }, 0.5);
        EXPECT_EQ(field->stringValue(), "") << "the window's field took the key";
        EXPECT_EQ(pressed, 0) << "the window's button took the click";
        gtk_window_present(dialog);
        GtkDesktop::pumpUntil([] { return false; }, 0.3);
        GtkDesktop::shared()->click(GtkDesktop::screenPoint(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 1)));
    });
    EXPECT_EQ(alert->runModal(), ui::AlertResponse::SecondButton) << "the click reached the dialog";
    person->invalidate();
    EXPECT_TRUE(GtkDesktop::pumpUntil([&] { return presenters_->dialogOf(*alert) == nullptr; }));
    // Once it is answered, the window takes the person's click again.
    GtkDesktop::shared()->click(GtkDesktop::screenPoint(presenters_->widgetOf(*button)));
    EXPECT_TRUE(GtkDesktop::pumpUntil([&] { return pressed == 1; }));
    window->orderOut();
}

}  // namespace
