// The preferences and welcome windows on a virtual display: opened from the
// model, each pane shown by a click on the toolbar, a checkbox clicked
// through the X server changing the stored preference, pictures of each.

#include <cstdlib>
#include <functional>
#include <optional>

#include "features/general/GeneralPreferences.h"
#include "core/SessionStartCode.h"
#include "features/idle/CursorMover.h"
#include "features/notifications/Notifications.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/statistics/SessionStatistics.h"
#include "interface/layout/InterfaceLayout.h"
#include "interface/status/StatusMenu.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/host/gtk/GtkPresenters.h"
#include "platform/sim/ScriptedProcessRunner.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanelTitlePlacement.h"
#include "platform/ui/StatusBar.h"
#include "tests/app/AppFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/PresentedOnScreen.h"
#include "tests/gtk/ShownByGtk.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/WelcomeWindow.h"
#include "interface/layout/LayoutContext.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace gtk = platform::host::gtk;

namespace {

class PreferencesOnScreen : public PresentedOnScreen<AppFixture> {
protected:
    gtk::GtkPresenters& presenters() const { return *presenters_; }
    // Shown and drawn: mapped, with its size from the model.
    bool onScreen(const platform::ui::Window& window) const {
        return pumpUntil([&] {
            GtkWindow* shown = presenters().gtkWindowOf(window);
            return shown != nullptr && gtk_widget_get_mapped(GTK_WIDGET(shown));
        });
    }
    void settle() const {
        GtkDesktop::pumpUntil([] { return false; }, 0.3, runModel());
    }
    // The check in each of the desktop's looks in turn, given to GTK as its
    // settings daemon gives them, and the desktop's own look again after.
    void inEveryLook(const std::function<void()>& check) const {
        gchar* savedFont = nullptr;
        int savedDpi = 0;
        g_object_get(gtk_settings_get_default(), "gtk-font-name", &savedFont, "gtk-xft-dpi", &savedDpi, nullptr);
        const struct {
            const char* font;
            double scale;
        } looks[] = {{"DejaVu Sans 9", 1.0}, {"DejaVu Sans 13", 1.0}, {"Cantarell 11", 1.5}};
        for (const auto& look : looks) {
            SCOPED_TRACE(look.font);
            g_object_set(gtk_settings_get_default(), "gtk-font-name", look.font, "gtk-xft-dpi",
                         static_cast<int>(96 * 1024 * look.scale), nullptr);
            settle();
            settle();
            check();
        }
        g_object_set(gtk_settings_get_default(), "gtk-font-name", savedFont, "gtk-xft-dpi", savedDpi, nullptr);
        g_free(savedFont);
    }

private:
};

TEST_F(PreferencesOnScreen, EachPaneIsShownByItsToolbarButtonAndPictured) {
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(onScreen(*app().prefs().prefsWindow));
    const std::vector<std::pair<std::string, platform::Ref<platform::ui::View>>> panes{
        {"0General", app().prefs().prefsGenView},       {"1Sessions", app().prefs().prefsSessionView},
        {"2Triggers", app().prefs().prefsTrigView},     {"3RizorAvude", app().prefs().prefsDriveView},
        {"4Hotkeys", app().prefs().prefsHotKeyView},    {"5Notifications", app().prefs().prefsNotifView},
        {"6Appearance", app().prefs().prefsAppearView}, {"7Statistics", app().prefs().prefsStatsView},
    };
    for (const auto& [identifier, pane] : panes) {
        SCOPED_TRACE(identifier);
        GtkWidget* button = presenters().toolbarButtonOf(*app().prefs().prefsWindow, identifier);
        ASSERT_NE(button, nullptr);
        GtkDesktop::shared()->click(GtkDesktop::screenPoint(button));
        ASSERT_TRUE(pumpUntil([&] { return app().prefs().prefsWindow->contentView() == pane; }));
        ASSERT_TRUE(pumpUntil([&] {
            GtkWidget* shown = presenters().widgetOf(*pane);
            return shown != nullptr && gtk_widget_get_mapped(shown);
        }));
        settle();
        GtkDesktop::screenshot(presenters().gtkWindowOf(*app().prefs().prefsWindow), "preferences-" + identifier);
    }
}

TEST_F(PreferencesOnScreen, ACheckboxClickedOnScreenChangesTheStoredPreference) {
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(onScreen(*app().prefs().prefsWindow));
    auto& box = *app().general().controls.reduceMotion;
    ASSERT_TRUE(pumpUntil([&] {
        GtkWidget* shown = presenters().widgetOf(box);
        return shown != nullptr && gtk_widget_get_mapped(shown);
    }));
    settle();
    ASSERT_EQ(box.state(), platform::ui::ControlState::Off);

    GtkDesktop::shared()->click(GtkDesktop::screenPoint(presenters().widgetOf(box), 8));
    ASSERT_TRUE(pumpUntil([&] { return stored("Reduce Motion").boolOr(false); }));
    EXPECT_EQ(box.state(), platform::ui::ControlState::On);
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(presenters().widgetOf(box))));

    // The model's change shows on screen without a click.
    box.setState(platform::ui::ControlState::Off);
    EXPECT_TRUE(pumpUntil([&] { return !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(presenters().widgetOf(box))); }));
}

// The boxes of the status item's time, the Triggers switch and the
// forced-sleep ending, each in its pane: a click on screen stores it, and a
// change made elsewhere (a script, the quick preferences) shows in the box
// drawn; a sound chosen elsewhere shows in its pop-up.
TEST_F(PreferencesOnScreen, BoundBoxesStoreAClickAndShowTheirSettingsChangedElsewhere) {
    const struct {
        const char* pane;
        platform::Ref<platform::ui::Button> box;
        platform::Setting<bool>* setting;
    } cases[] = {
        {"6Appearance", app().status().pAppr_ShowTimeBar, &app().status().showTime},
        {"2Triggers", app().triggers().enableBox, &app().triggers().enabled},
        {"0General", app().general().controls.endOnForcedSleep, &app().general().endOnForcedSleep},
    };
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(onScreen(*app().prefs().prefsWindow));
    GtkDesktop& desktop = *GtkDesktop::shared();
    const auto drawnOn = [&](const platform::ui::Button& box) {
        return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(presenters().widgetOf(box)));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pane);
        desktop.click(GtkDesktop::screenPoint(presenters().toolbarButtonOf(*app().prefs().prefsWindow, c.pane)));
        ASSERT_TRUE(pumpUntil([&] {
            GtkWidget* shown = presenters().widgetOf(*c.box);
            return shown != nullptr && gtk_widget_get_mapped(shown);
        }));
        settle();
        ASSERT_FALSE(drawnOn(*c.box));

        desktop.click(GtkDesktop::screenPoint(presenters().widgetOf(*c.box), 8));
        ASSERT_TRUE(pumpUntil([&] { return stored(c.setting->key()).integerOr(0) == 1; }));
        EXPECT_TRUE(c.setting->get());
        EXPECT_TRUE(drawnOn(*c.box));

        c.setting->set(false);
        EXPECT_TRUE(pumpUntil([&] { return !drawnOn(*c.box); }));
    }

    desktop.click(GtkDesktop::screenPoint(presenters().toolbarButtonOf(*app().prefs().prefsWindow, "5Notifications")));
    const auto& endSound = *app().notifications().controls.endSound;
    ASSERT_TRUE(pumpUntil([&] {
        GtkWidget* shown = presenters().widgetOf(endSound);
        return shown != nullptr && gtk_widget_get_mapped(shown);
    }));
    app().notifications().endSound.set(3);
    EXPECT_TRUE(pumpUntil([&] { return gtk_combo_box_get_active(GTK_COMBO_BOX(presenters().widgetOf(endSound))) == 3; }));
}

// "Reset All Preferences…": the sheet asks its question in the bold line and
// says what a reset does below it; Continue starts Korvane anew, writing
// its log where this one writes.
TEST_F(PreferencesOnScreen, ResetAllAsksItsQuestionBoldAndTheNewStartLogsWhereThisOneDid) {
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(onScreen(*app().prefs().prefsWindow));
    GtkDesktop& desktop = *GtkDesktop::shared();
    desktop.click(GtkDesktop::screenPoint(presenters().toolbarButtonOf(*app().prefs().prefsWindow, "0General")));
    const auto reset = layout::buttonSending(app().prefs().prefsGenView.get(), "askToResetAllPrefs:");
    ASSERT_TRUE(reset);
    ASSERT_TRUE(pumpUntil([&] {
        GtkWidget* shown = presenters().widgetOf(*reset);
        return shown != nullptr && gtk_widget_get_mapped(shown);
    }));
    settle();
    desktop.click(GtkDesktop::screenPoint(presenters().widgetOf(*reset)));
    GtkWidget* sheet = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w != nullptr; w = w->next) {
            if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) sheet = GTK_WIDGET(w->data);
        }
        g_list_free(windows);
        return sheet != nullptr;
    }));
    settle();
    GtkDesktop::screenshot(GTK_WINDOW(sheet), "reset-all-preferences");
    const auto lines = shown::labels(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(sheet)));
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0].back(), '?') << "the bold line: " << lines[0];
    EXPECT_GT(lines[1].size(), lines[0].size()) << "the explanation below: " << lines[1];

    desktop.click(GtkDesktop::screenPoint(gtk_dialog_get_widget_for_response(GTK_DIALOG(sheet), 0)));
    ASSERT_TRUE(pumpUntil([&] { return sim().application->isTerminated(); }));
    auto calls = sim().scriptedProcesses().calls();
    std::erase_if(calls, [](const auto& call) { return !call.detached; });
    ASSERT_EQ(calls.size(), 1u) << "the program started anew";
    EXPECT_EQ(calls[0].output, platform::DetachedOutput::Ours);
}

// Where the panel draws the time into the icon, the text size cannot apply
// (the letters fill the square): its pop-up is off and a note under it says
// why, while the seconds and the format, which the drawn time follows, stay
// on. A panel that shows the time as text gives the pop-up back.
TEST_F(PreferencesOnScreen, OnAPanelThatDrawsTheTimeIntoTheIconTheTextSizeIsOffAndANoteSaysWhy) {
    StatusMenu& status = app().status();
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(onScreen(*app().prefs().prefsWindow));
    GtkDesktop::shared()->click(
        GtkDesktop::screenPoint(presenters().toolbarButtonOf(*app().prefs().prefsWindow, "6Appearance")));
    ASSERT_TRUE(pumpUntil([&] {
        GtkWidget* shown = presenters().widgetOf(*status.pAppr_statusTitleFontSz);
        return shown != nullptr && gtk_widget_get_mapped(shown);
    }));
    // The person shows the time in the panel.
    ASSERT_FALSE(status.showTime.get());
    settle();
    GtkDesktop::shared()->click(GtkDesktop::screenPoint(presenters().widgetOf(*status.pAppr_ShowTimeBar), 8));
    ASSERT_TRUE(pumpUntil([&] { return status.showTime.get(); }));
    const auto panelSays = [&](bool inPicture) {
        sim().localCenter->post(std::string(platform::ui::panelTitlePlacementNotification), sim().application.get(),
                                inPicture);
    };
    panelSays(true);
    const std::string note = app().windows().localizedText("pref_appr_picture_title_note");
    GtkWidget* window = GTK_WIDGET(presenters().gtkWindowOf(*app().prefs().prefsWindow));
    const auto sensitive = [&](const platform::ui::View& control) {
        return gtk_widget_is_sensitive(presenters().widgetOf(control));
    };
    EXPECT_TRUE(pumpUntil([&] { return shown::labelReading(window, note) != nullptr; })) << "the note is shown";
    EXPECT_FALSE(sensitive(*status.pAppr_statusTitleFontSz));
    EXPECT_TRUE(sensitive(*status.pAppr_StatusTitleFormat));
    EXPECT_TRUE(sensitive(*status.pAppr_StatusTitleInclSecs));
    settle();
    GtkDesktop::screenshot(presenters().gtkWindowOf(*app().prefs().prefsWindow), "preferences-appearance-picture-panel");

    // The note has its row between the text size and the seconds.
    const auto frameOf = [&](const platform::ui::View& control) {
        return shown::allocation(presenters().widgetOf(control));
    };
    const GdkRectangle noteFrame = shown::allocation(shown::labelReading(window, note));
    EXPECT_GE(noteFrame.y, frameOf(*status.pAppr_statusTitleFontSz).y + frameOf(*status.pAppr_statusTitleFontSz).height);
    EXPECT_GE(frameOf(*status.pAppr_StatusTitleInclSecs).y, noteFrame.y + noteFrame.height);

    // Without a panel that shows the icon the note has nothing to speak of.
    sim().application->statusBar().setShown(false);
    EXPECT_TRUE(pumpUntil([&] { return shown::labelReading(window, note) == nullptr; })) << "no panel, no note";
    sim().application->statusBar().setShown(true);
    EXPECT_TRUE(pumpUntil([&] { return shown::labelReading(window, note) != nullptr; })) << "the panel is back";

    panelSays(false);
    EXPECT_TRUE(pumpUntil([&] { return sensitive(*status.pAppr_statusTitleFontSz); }));
    EXPECT_TRUE(pumpUntil([&] { return shown::labelReading(window, note) == nullptr; })) << "the note goes";
    // And its row with it: the seconds follow the text size as the text size follows the format.
    const auto spaceAbove = [&](const platform::ui::View& lower, const platform::ui::View& upper) {
        return frameOf(lower).y - (frameOf(upper).y + frameOf(upper).height);
    };
    EXPECT_TRUE(pumpUntil([&] {
        return spaceAbove(*status.pAppr_StatusTitleInclSecs, *status.pAppr_statusTitleFontSz) <=
               spaceAbove(*status.pAppr_statusTitleFontSz, *status.pAppr_StatusTitleFormat) + 2;
    })) << "a blank line is left where the note was";
}

// A person types a number into a field and leaves it by Tab or by clicking
// another control, without Return: the number is stored all the same.
TEST_F(PreferencesOnScreen, ANumberTypedIntoAFieldIsStoredWhenThePersonLeavesIt) {
    struct Case {
        const char* how;
        guint digit;
        std::function<void(GtkDesktop&)> leave;
    };
    const Case cases[] = {
        {"Tab", GDK_KEY_7,
         [this](GtkDesktop& desktop) {
             desktop.pressKey(GDK_KEY_Tab, GtkDesktop::screenPoint(presenters().widgetOf(*app().notifications().controls.reminderInterval)));
         }},
        {"a click on a checkbox", GDK_KEY_9,
         [this](GtkDesktop& desktop) {
             desktop.click(GtkDesktop::screenPoint(presenters().widgetOf(*app().notifications().controls.onAutoEnd), 8));
         }},
    };
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(onScreen(*app().prefs().prefsWindow));
    GtkDesktop& desktop = *GtkDesktop::shared();
    desktop.click(GtkDesktop::screenPoint(presenters().toolbarButtonOf(*app().prefs().prefsWindow, "5Notifications")));
    ASSERT_TRUE(pumpUntil([&] {
        GtkWidget* shown = presenters().widgetOf(*app().notifications().controls.reminderInterval);
        return shown != nullptr && gtk_widget_get_mapped(shown);
    }));
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const int64_t before = stored("Session Notification Interval").integerOr(-1);
        GtkWidget* field = presenters().widgetOf(*app().notifications().controls.reminderInterval);
        desktop.click(GtkDesktop::screenPoint(field));
        ASSERT_TRUE(pumpUntil([&] { return gtk_widget_has_focus(field); }));
        // Everything in the field goes, then one digit comes in its place.
        gtk_editable_select_region(GTK_EDITABLE(field), 0, -1);
        desktop.pressKey(c.digit, GtkDesktop::screenPoint(field));
        const std::string digit(1, static_cast<char>('0' + (c.digit - GDK_KEY_0)));
        ASSERT_TRUE(pumpUntil([&] { return app().notifications().controls.reminderInterval->stringValue() == digit; }));
        settle();
        EXPECT_EQ(stored("Session Notification Interval").integerOr(-1), before) << "typing alone stores nothing";

        c.leave(desktop);
        EXPECT_TRUE(pumpUntil([&] { return stored("Session Notification Interval").integerOr(-1) == c.digit - GDK_KEY_0; }))
            << stored("Session Notification Interval").integerOr(-1);
    }
}

// The cursor mover's stop delay stays above its start delay: the shorter
// choices are drawn dimmed in the pop-up's menu, announced as not enabled,
// and a click on one chooses nothing, while a longer one is chosen.
TEST_F(PreferencesOnScreen, AStopDelayChoiceThatCannotBeChosenIsDrawnDimmed) {
    CursorMover& mover = app().cursorMover();
    mover.moves.set(true);
    mover.stopWhenAway.set(true);
    mover.startDelay.set(1800);
    ASSERT_EQ(mover.stopDelay.get(), 3600) << "moved above the start delay";
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(onScreen(*app().prefs().prefsWindow));
    GtkDesktop& desktop = *GtkDesktop::shared();
    desktop.click(GtkDesktop::screenPoint(presenters().toolbarButtonOf(*app().prefs().prefsWindow, "1Sessions")));
    ASSERT_TRUE(pumpUntil([&] {
        GtkWidget* picker = presenters().widgetOf(*app().prefs().pSess_PrefsPicker);
        return picker != nullptr && gtk_widget_get_mapped(picker);
    }));
    settle();
    GList* segments = gtk_container_get_children(GTK_CONTAINER(presenters().widgetOf(*app().prefs().pSess_PrefsPicker)));
    desktop.clickWidget(GTK_WIDGET(g_list_nth_data(segments, 1)));
    g_list_free(segments);
    ASSERT_TRUE(pumpUntil([&] { return app().prefs().pSess_PrefsPicker->selectedSegment() == 1; }));
    GtkWidget* combo = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        combo = presenters().widgetOf(*mover.controls.stopDelay);
        return combo != nullptr && gtk_widget_get_mapped(combo) && gtk_widget_is_sensitive(combo);
    }));
    settle();

    // The menu as the person opens it, its items in the pop-up's order.
    const auto openMenu = [&] {
        desktop.clickWidget(combo);
        GtkWidget* menu = nullptr;
        pumpUntil([&] {
            AtkObject* popup = gtk_combo_box_get_popup_accessible(GTK_COMBO_BOX(combo));
            menu = popup != nullptr ? gtk_accessible_get_widget(GTK_ACCESSIBLE(popup)) : nullptr;
            return menu != nullptr && gtk_widget_get_mapped(menu);
        });
        settle();
        std::vector<GtkWidget*> items;
        if (menu != nullptr) {
            GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
            for (GList* child = children; child != nullptr; child = child->next) items.push_back(GTK_WIDGET(child->data));
            g_list_free(children);
        }
        return items;
    };
    const auto announcedEnabled = [](GtkWidget* item) {
        AtkStateSet* states = atk_object_ref_state_set(gtk_widget_get_accessible(item));
        const bool enabled = atk_state_set_contains_state(states, ATK_STATE_ENABLED);
        g_object_unref(states);
        return enabled;
    };
    std::vector<GtkWidget*> items = openMenu();
    const auto& modelItems = mover.controls.stopDelay->itemArray();
    ASSERT_EQ(items.size(), modelItems.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(modelItems[i]->tag());
        const bool choosable = modelItems[i]->tag() > 1800;
        EXPECT_EQ(gtk_widget_is_sensitive(items[i]) != FALSE, choosable);
        EXPECT_EQ(announcedEnabled(items[i]), choosable);
    }

    desktop.clickWidget(items[0]);  // 15 minutes, below the start delay
    settle();
    if (pumpUntil([&] { return gtk_widget_get_mapped(items[0]); }, 0.2)) {
        desktop.pressKey(GDK_KEY_Escape, GtkDesktop::screenPoint(items[0]));
    }
    ASSERT_TRUE(pumpUntil([&] { return !gtk_widget_get_mapped(items[0]); }));
    settle();
    EXPECT_EQ(mover.stopDelay.get(), 3600);
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(combo)), 2) << "the pop-up still shows the kept choice";

    items = openMenu();
    ASSERT_EQ(items.size(), modelItems.size());
    desktop.clickWidget(items[3]);  // two hours
    EXPECT_TRUE(pumpUntil([&] { return mover.stopDelay.get() == 7200; }));
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(combo)), 3);
}

// The Statistics pane's figures stand in one column, each on the line of its
// caption, the total as the other two.
TEST_F(PreferencesOnScreen, TheStatisticsFiguresStandInLineWithTheirCaptions) {
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(onScreen(*app().prefs().prefsWindow));
    GtkDesktop::shared()->click(GtkDesktop::screenPoint(presenters().toolbarButtonOf(*app().prefs().prefsWindow, "7Statistics")));
    ASSERT_TRUE(pumpUntil([&] {
        GtkWidget* shown = presenters().widgetOf(*app().statistics().sessionCount);
        return shown != nullptr && gtk_widget_get_mapped(shown);
    }));
    settle();
    GtkWidget* pane = presenters().widgetOf(*app().prefs().prefsStatsView);
    const std::vector<std::pair<const char*, platform::Ref<platform::ui::TextField>>> rows{
        {"Total time awake:", app().statistics().paneTotal},
        {"Sessions recorded:", app().statistics().sessionCount},
        {"Average session:", app().statistics().averageDuration},
    };
    std::optional<int> figuresLeft;
    for (const auto& [caption, figure] : rows) {
        SCOPED_TRACE(caption);
        GtkWidget* shownCaption = shown::labelReading(pane, caption);
        ASSERT_NE(shownCaption, nullptr) << "no caption of its own";
        const GdkRectangle captionAt = shown::allocation(shownCaption);
        const GdkRectangle figureAt = shown::allocation(presenters().widgetOf(*figure));
        EXPECT_GE(figureAt.x, captionAt.x + captionAt.width) << "the figure starts inside its caption";
        EXPECT_LE(std::abs((captionAt.y + captionAt.height / 2) - (figureAt.y + figureAt.height / 2)), 1)
            << "caption at " << captionAt.y << "+" << captionAt.height << ", figure at " << figureAt.y << "+"
            << figureAt.height;
        if (!figuresLeft) figuresLeft = figureAt.x;
        EXPECT_EQ(figureAt.x, *figuresLeft) << "out of the figures' column";
    }
}

// While a session runs, the Statistics pane's total changes every second:
// the new count is drawn within its label, and the window is not laid out
// again for it (each lay-out of the whole window costs many times what the
// count itself does).
TEST_F(PreferencesOnScreen, TheStatisticsCountChangesWithoutLayingOutTheWindow) {
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(onScreen(*app().prefs().prefsWindow));
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "7Statistics"));
    const auto& total = *app().statistics().paneTotal;
    ASSERT_TRUE(pumpUntil([&] {
        GtkWidget* shown = presenters().widgetOf(total);
        return shown != nullptr && gtk_widget_get_mapped(shown);
    }));
    app().sessions().startSessionWithDuration(&app(), SessionStartIndefinite);
    advance(1.0);
    settle();
    const auto shownTotal = [&] { return shown::label(presenters().widgetOf(total)).value_or(shown::Label{}).text; };
    ASSERT_TRUE(pumpUntil([&] { return !shownTotal().empty() && shownTotal() == total.stringValue(); }));

    GtkWidget* window = GTK_WIDGET(presenters().gtkWindowOf(*app().prefs().prefsWindow));
    int layouts = 0;
    const gulong counting = g_signal_connect(window, "size-allocate", G_CALLBACK(+[](GtkWidget*, GdkRectangle*, gpointer count) {
                                                 ++*static_cast<int*>(count);
                                             }),
                                             &layouts);
    // The window first finishes laying out what was just shown.
    ASSERT_TRUE(pumpUntil([&] {
        layouts = 0;
        settle();
        return layouts == 0;
    }, 30.0));
    for (int tick = 0; tick < 3; ++tick) {
        const std::string before = shownTotal();
        advance(1.0);
        EXPECT_TRUE(pumpUntil([&] { return shownTotal() != before && shownTotal() == total.stringValue(); }))
            << "still " << before;
        settle();
    }
    g_signal_handler_disconnect(window, counting);
    EXPECT_EQ(layouts, 0) << "the window was laid out again for a new count";
    const std::optional<shown::Label> drawn = shown::label(presenters().widgetOf(total));
    ASSERT_TRUE(drawn.has_value());
    EXPECT_FALSE(drawn->ellipsized);
    GtkWidget* label = shown::findWidget(presenters().widgetOf(total), GTK_TYPE_LABEL);
    int minimum = 0;
    int natural = 0;
    gtk_widget_get_preferred_height_for_width(label, gtk_widget_get_allocated_width(label), &minimum, &natural);
    EXPECT_LE(natural, gtk_widget_get_allocated_height(label)) << drawn->text << " is cut";
}

// The delay beside the General pane's screen-saver slider has the room of its
// longest text in the desktop's font: it reads on one line, as it does in the
// trigger sheet, however large the font.
TEST_F(PreferencesOnScreen, TheSlidersValuesReadOnOneLineInEveryFont) {
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(onScreen(*app().prefs().prefsWindow));
    const struct {
        const char* pane;
        platform::Ref<platform::ui::TextField> label;
        const char* says;
    } cases[] = {
        {"0General", app().screenSaver().delayLabel, "of inactivity"},
        {"6Appearance", app().status().pAppr_StatusItemPadSldrLbl, "pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pane);
        // Chosen through the toolbar's model: the looks just tried leave the
        // window laying itself out again, so a pointer click could miss.
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, c.pane));
        ASSERT_TRUE(pumpUntil([&] {
            GtkWidget* shown = presenters().widgetOf(*c.label);
            return shown != nullptr && gtk_widget_get_mapped(shown);
        }));
        inEveryLook([&] {
            const std::optional<shown::Label> value = shown::label(presenters().widgetOf(*c.label));
            ASSERT_TRUE(value.has_value());
            EXPECT_NE(value->text.find(c.says), std::string::npos) << value->text;
            EXPECT_EQ(value->lines, 1) << value->text;
        });
    }
}

// The About window's total awake time is as wide as the window the link
// buttons make: a large font does not fold it into a narrow column. The count,
// which changes each second, has a line of its own below the words that lead
// to it, so that it never folds the sentence anew.
TEST_F(PreferencesOnScreen, TheAboutWindowsTotalTakesTheWindowsWidthInEveryFont) {
    auto sender = platform::ui::Button::push("");
    sender->setTag(-20);
    app().windows().showAnyWindow(sender.get());
    ASSERT_TRUE(onScreen(*app().about().window));
    inEveryLook([&] {
        const std::optional<shown::Label> words = shown::label(presenters().widgetOf(*app().about().totalTitle));
        const std::optional<shown::Label> total = shown::label(presenters().widgetOf(*app().statistics().aboutTotal));
        ASSERT_TRUE(words.has_value());
        ASSERT_TRUE(total.has_value());
        EXPECT_NE(words->text.find("awake for"), std::string::npos) << words->text;
        EXPECT_EQ(words->lines, 1) << words->text;
        EXPECT_NE(total->text.find("seconds"), std::string::npos) << total->text;
        EXPECT_EQ(total->lines, 1) << total->text;
        GtkWidget* count = shown::findWidget(presenters().widgetOf(*app().statistics().aboutTotal), GTK_TYPE_LABEL);
        EXPECT_FALSE(gtk_label_get_line_wrap(GTK_LABEL(count))) << "the count is measured for each width it is given";
    });
}

// The About window's top-left holds the application's icon, drawn, with the
// version lines beside it: no empty slot where a person looks first.
TEST_F(PreferencesOnScreen, TheAboutWindowShowsTheIconBesideItsVersionLines) {
    auto sender = platform::ui::Button::push("");
    sender->setTag(-20);
    app().windows().showAnyWindow(sender.get());
    ASSERT_TRUE(onScreen(*app().about().window));
    ASSERT_TRUE(app().about().appIcon);
    ASSERT_TRUE(pumpUntil([&] {
        GtkWidget* shown = presenters().widgetOf(*app().about().appIcon);
        return shown != nullptr && gtk_widget_get_mapped(shown);
    }));
    settle();
    GtkWindow* window = presenters().gtkWindowOf(*app().about().window);
    GtkDesktop::screenshot(window, "about-window");
    GtkWidget* icon = presenters().widgetOf(*app().about().appIcon);
    const GdkRectangle iconAt = shown::allocation(icon);
    const GdkRectangle versionAt = shown::allocation(presenters().widgetOf(*app().about().versionLine));
    const GdkRectangle creditsAt = shown::allocation(presenters().widgetOf(*app().about().creditsButton));
    EXPECT_LE(iconAt.x, 24) << "the icon starts the window's first row";
    EXPECT_LE(iconAt.y + iconAt.height, creditsAt.y) << "the icon stands above the buttons";
    EXPECT_GE(versionAt.x, iconAt.x + iconAt.width) << "the version lines stand beside the icon";
    EXPECT_LT(versionAt.y, iconAt.y + iconAt.height);

    // What reached the screen there is the icon, not the window's background.
    GdkWindow* shownWindow = gtk_widget_get_window(GTK_WIDGET(window));
    GdkPixbuf* background = gdk_pixbuf_get_from_window(shownWindow, 1, 1, 1, 1);
    GdkPixbuf* drawn = gdk_pixbuf_get_from_window(shownWindow, iconAt.x, iconAt.y, iconAt.width, iconAt.height);
    ASSERT_TRUE(background != nullptr && drawn != nullptr);
    const guchar* plain = gdk_pixbuf_read_pixels(background);
    const guchar* pixels = gdk_pixbuf_read_pixels(drawn);
    const int stride = gdk_pixbuf_get_rowstride(drawn);
    const int channels = gdk_pixbuf_get_n_channels(drawn);
    int painted = 0;
    for (int y = 0; y < iconAt.height; ++y) {
        for (int x = 0; x < iconAt.width; ++x) {
            const guchar* pixel = pixels + y * stride + x * channels;
            if (std::abs(pixel[0] - plain[0]) + std::abs(pixel[1] - plain[1]) + std::abs(pixel[2] - plain[2]) > 60) ++painted;
        }
    }
    g_object_unref(background);
    g_object_unref(drawn);
    EXPECT_GT(painted, iconAt.width * iconAt.height / 4) << "the icon's place is blank";
}

TEST_F(PreferencesOnScreen, ClosingAndHidingFollowTheModel) {
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(onScreen(*app().prefs().prefsWindow));
    app().prefs().prefsWindow->orderOut();
    EXPECT_TRUE(pumpUntil([&] { return presenters().gtkWindowOf(*app().prefs().prefsWindow) == nullptr; }));

    app().welcome().window->makeKeyAndOrderFront();
    ASSERT_TRUE(onScreen(*app().welcome().window));
    settle();
    GtkDesktop::screenshot(presenters().gtkWindowOf(*app().welcome().window), "welcome");
    // The window manager's close button: the model closes the window.
    GdkEvent* close = gdk_event_new(GDK_DELETE);
    close->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(presenters().gtkWindowOf(*app().welcome().window)))));
    gtk_main_do_event(close);
    gdk_event_free(close);
    EXPECT_TRUE(pumpUntil([&] { return !app().welcome().window->isVisible(); }));
    EXPECT_TRUE(pumpUntil([&] { return presenters().gtkWindowOf(*app().welcome().window) == nullptr; }));
}

TEST_F(PreferencesOnScreen, WindowsShowInTheTaskbarWhileTheApplicationDoes) {
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(onScreen(*app().prefs().prefsWindow));
    GtkWindow* shown = presenters().gtkWindowOf(*app().prefs().prefsWindow);
    const auto skipsTaskbar = [&] { return gtk_window_get_skip_taskbar_hint(shown) == TRUE; };
    for (const auto policy : {platform::ui::ActivationPolicy::Accessory, platform::ui::ActivationPolicy::Regular}) {
        sim().application->setActivationPolicy(policy);
        const bool hidden = policy != platform::ui::ActivationPolicy::Regular;
        EXPECT_TRUE(pumpUntil([&] { return skipsTaskbar() == hidden; })) << "hidden from the taskbar: " << hidden;
    }
}

}  // namespace
