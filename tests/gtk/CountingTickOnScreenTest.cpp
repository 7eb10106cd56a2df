// The work of one second in each view that counts while a session runs (the
// About window's total, the Statistics pane's total and average): the tick
// brings the changed labels to their widgets and nothing else. No other view
// is visited, no view is laid out or drawn again but the changed labels (nor
// tried for a redraw it then does not draw), and
// no accessible object tells of a change but theirs, even with every
// accessible of the window made (as a screen reader walking it makes them).
// The same counts with both views' windows shown at once, and with the
// statistics' other view not on screen.

#include <gtk/gtk.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "core/SessionStartCode.h"
#include "features/statistics/SessionStatistics.h"
#include "interface/AboutWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/host/gtk/GtkPresenters.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/app/AppFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/PresentedOnScreen.h"

namespace gtk = platform::host::gtk;

namespace {

// What GTK did over a stretch of time: the widgets laid out and drawn, and
// the accessible objects that told of a change (with the signal's name).
class TickWork {
public:
    TickWork() {
        for (const auto& [type, name] : kSignals) {
            const guint signal = g_signal_lookup(name, type);
            hooks_.emplace_back(signal, g_signal_add_emission_hook(signal, 0, announced, this, nullptr));
        }
    }
    ~TickWork() {
        for (const auto& [signal, hook] : hooks_) g_signal_remove_emission_hook(signal, hook);
        for (const auto& [widget, handlers] : followed_) {
            for (const gulong handler : handlers) g_signal_handler_disconnect(widget, handler);
            g_object_unref(widget);
        }
    }
    TickWork(const TickWork&) = delete;
    TickWork& operator=(const TickWork&) = delete;

    // Follows every widget of the window, and makes each one's accessible.
    void follow(GtkWidget* widget) {
        gtk_widget_get_accessible(widget);
        std::vector<gulong> handlers;
        handlers.push_back(g_signal_connect(widget, "size-allocate", G_CALLBACK(+[](GtkWidget* w, GdkRectangle*, gpointer self) {
                                                static_cast<TickWork*>(self)->laidOut.insert(w);
                                            }),
                                            this));
        handlers.push_back(g_signal_connect(widget, "draw", G_CALLBACK(+[](GtkWidget* w, cairo_t*, gpointer self) -> gboolean {
                                                auto* work = static_cast<TickWork*>(self);
                                                if (!GTK_IS_CONTAINER(w)) work->drawn.insert(w);
                                                GtkWidget* parent = gtk_widget_get_parent(w);
                                                if (parent != nullptr && g_str_equal(G_OBJECT_TYPE_NAME(parent), "KorvFrameLayout")) {
                                                    ++work->drawnInLayouts;
                                                }
                                                return FALSE;
                                            }),
                                            this));
        followed_[G_OBJECT(g_object_ref(widget))] = handlers;
        if (GTK_IS_CONTAINER(widget)) {
            gtk_container_forall(GTK_CONTAINER(widget), +[](GtkWidget* child, gpointer self) {
                static_cast<TickWork*>(self)->follow(child);
            }, this);
        }
    }
    void clear() {
        laidOut.clear();
        drawn.clear();
        drawnInLayouts = 0;
        told.clear();
    }

    std::set<GtkWidget*> laidOut;
    std::set<GtkWidget*> drawn;  // widgets that are not containers (a window's background is drawn under any change)
    uint64_t drawnInLayouts = 0;  // draws of the views' layouts' children, containers included
    std::map<GtkWidget*, std::set<std::string>> told;  // accessible changes, named, by the widget they are of

private:
    static inline const std::vector<std::pair<GType, const char*>> kSignals = {
        {ATK_TYPE_OBJECT, "property-change"}, {ATK_TYPE_OBJECT, "visible-data-changed"},
        {ATK_TYPE_OBJECT, "state-change"},    {ATK_TYPE_OBJECT, "children-changed"},
        {ATK_TYPE_COMPONENT, "bounds-changed"}, {ATK_TYPE_TEXT, "text-changed"},
    };
    static gboolean announced(GSignalInvocationHint* hint, guint, const GValue* values, gpointer self) {
        auto* accessible = static_cast<GObject*>(g_value_get_object(&values[0]));
        GtkWidget* widget = GTK_IS_ACCESSIBLE(accessible) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)) : nullptr;
        // Named now: the widget may be gone when the test reads what was told.
        auto& told = static_cast<TickWork*>(self)->told[widget];
        told.insert(std::string(widget ? G_OBJECT_TYPE_NAME(widget) : "an accessible of no widget") + " told of " +
                    g_signal_name(hint->signal_id));
        return TRUE;
    }

    std::vector<std::pair<guint, gulong>> hooks_;
    std::map<GObject*, std::vector<gulong>> followed_;
};

class CountingTickOnScreen : public PresentedOnScreen<AppFixture> {
protected:
    gtk::GtkPresenters& presenters() const { return *presenters_; }
    void settle() const { GtkDesktop::pumpUntil([] { return false; }, 0.3, runModel()); }
    bool shown(const platform::ui::View& view) const {
        return pumpUntil([&] {
            GtkWidget* widget = presenters().widgetOf(view);
            return widget != nullptr && gtk_widget_get_mapped(widget);
        });
    }
    void showAbout() {
        auto sender = platform::ui::Button::push("");
        sender->setTag(-20);
        app().windows().showAnyWindow(sender.get());
    }
    void showStatisticsPane() {
        app().windows().showPreferencesWindow();
        ASSERT_TRUE(pumpUntil([&] { return presenters().gtkWindowOf(*app().prefs().prefsWindow) != nullptr; }));
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "7Statistics"));
    }
    // The GTK label that shows the text field.
    GtkWidget* labelOf(const platform::ui::TextField& field) const {
        GtkWidget* widget = presenters().widgetOf(field);
        if (widget == nullptr || GTK_IS_LABEL(widget)) return widget;
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        GtkWidget* label = children != nullptr ? GTK_WIDGET(children->data) : nullptr;
        g_list_free(children);
        return label;
    }

    // Runs one second of a counted session with the windows shown, once
    // what was just shown has settled; the work it did.
    void oneTick(const std::vector<const platform::ui::Window*>& windows, TickWork& work,
                 const std::vector<const platform::ui::TextField*>& counting) {
        for (const platform::ui::Window* window : windows) {
            work.follow(GTK_WIDGET(presenters().gtkWindowOf(*window)));
        }
        const auto texts = [&] {
            std::vector<std::string> shownTexts;
            for (const platform::ui::TextField* field : counting) shownTexts.push_back(gtk_label_get_text(GTK_LABEL(labelOf(*field))));
            return shownTexts;
        };
        ASSERT_TRUE(pumpUntil([&] {
            work.clear();
            settle();
            return work.laidOut.empty() && work.drawn.empty();
        }, 30.0)) << "what was shown did not settle";
        const std::vector<std::string> before = texts();
        visitedBefore_ = presenters().viewsVisited();
        const uint64_t passedBefore = presenters().childrenDrawn();
        advance(1.0);
        ASSERT_TRUE(pumpUntil([&] {
            const std::vector<std::string> now = texts();
            for (size_t index = 0; index < now.size(); ++index) {
                if (now[index] == before[index]) return false;
            }
            return true;
        })) << "a count did not change";
        settle();
        visited_ = presenters().viewsVisited() - visitedBefore_;
        passedDraws_ = presenters().childrenDrawn() - passedBefore;
    }

    // Only the changed labels did anything. A label's new text has GTK lay
    // it out again in its holder, which GTK's accessible objects tell as
    // their bounds, changed or not: that much is the least one changed label needs.
    void expectOnlyTheCountsWorked(const TickWork& work, const std::vector<const platform::ui::TextField*>& counting) const {
        std::set<GtkWidget*> labels;
        std::set<GtkWidget*> countsAndHolders;
        for (const platform::ui::TextField* field : counting) {
            labels.insert(labelOf(*field));
            countsAndHolders.insert(labelOf(*field));
            countsAndHolders.insert(presenters().widgetOf(*field));
        }
        EXPECT_EQ(visited_, counting.size()) << "views visited to bring the counts to their widgets";
        // The layouts passed the redraw to no child but those it drew (the
        // toolkit's own walk would try every view of the window).
        EXPECT_GT(work.drawnInLayouts, 0U);
        EXPECT_EQ(passedDraws_, work.drawnInLayouts) << "children a layout passed the redraw to, against those that drew";
        for (GtkWidget* widget : work.drawn) {
            EXPECT_TRUE(labels.contains(widget)) << G_OBJECT_TYPE_NAME(widget) << " was drawn again";
        }
        for (GtkWidget* widget : work.laidOut) {
            EXPECT_TRUE(countsAndHolders.contains(widget)) << G_OBJECT_TYPE_NAME(widget) << " was laid out again";
        }
        for (const auto& [widget, told] : work.told) {
            EXPECT_TRUE(countsAndHolders.contains(widget)) << *told.begin();
        }
    }

    uint64_t visitedBefore_ = 0;
    uint64_t visited_ = 0;
    uint64_t passedDraws_ = 0;
};

TEST_F(CountingTickOnScreen, TheAboutWindowsTotalIsTheOnlyWorkOfASecond) {
    showAbout();
    ASSERT_TRUE(shown(*app().statistics().aboutTotal));
    app().sessions().startSessionWithDuration(&app(), SessionStartIndefinite);
    TickWork work;
    const std::vector<const platform::ui::TextField*> counting{app().statistics().aboutTotal.get()};
    oneTick({app().about().window.get()}, work, counting);
    expectOnlyTheCountsWorked(work, counting);
}

TEST_F(CountingTickOnScreen, TheStatisticsPanesTotalAndAverageAreTheOnlyWorkOfASecond) {
    showStatisticsPane();
    ASSERT_TRUE(shown(*app().statistics().paneTotal));
    app().sessions().startSessionWithDuration(&app(), SessionStartIndefinite);
    TickWork work;
    const std::vector<const platform::ui::TextField*> counting{app().statistics().paneTotal.get(),
                                                               app().statistics().averageDuration.get()};
    oneTick({app().prefs().prefsWindow.get()}, work, counting);
    expectOnlyTheCountsWorked(work, counting);
}

// Both windows on screen: each count is brought to its own widget, no more.
TEST_F(CountingTickOnScreen, WithBothWindowsShownEachCountIsTheOnlyWorkInItsWindow) {
    showStatisticsPane();
    ASSERT_TRUE(shown(*app().statistics().paneTotal));
    showAbout();
    ASSERT_TRUE(shown(*app().statistics().aboutTotal));
    app().sessions().startSessionWithDuration(&app(), SessionStartIndefinite);
    TickWork work;
    const std::vector<const platform::ui::TextField*> counting{app().statistics().paneTotal.get(),
                                                               app().statistics().averageDuration.get(),
                                                               app().statistics().aboutTotal.get()};
    oneTick({app().prefs().prefsWindow.get(), app().about().window.get()}, work, counting);
    expectOnlyTheCountsWorked(work, counting);
}

}  // namespace
