// The widgets follow the model's announced changes: a window that shows
// nothing new costs nothing (no sync, no move, no redraw, the loop asleep),
// and a change reaches its widget on the next loop pass.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/TextField.h"
#include "tests/gtk/ModelOnScreen.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {

class PushedChangesOnScreen : public ModelOnScreen {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        makeWindow({120, 320, 320, 120});
        window_->setTitle("Pushed");
        label_->setFrame({20, 20, 200, 22});
        button_->setFrame({20, 60, 120, 28});
        button_->setAction([this](platform::Object*) { label_->setStringValue("Clicked"); });
        window_->contentView()->addSubview(label_);
        window_->contentView()->addSubview(button_);
        window_->makeKeyAndOrderFront();
        ASSERT_TRUE(pumpUntil([&] { return mapped(*label_) && mapped(*button_); }));
        // Mapping, focus and the first drawing settle.
        pumpUntil([] { return false; }, 1.0);
        GtkWidget* shown = GTK_WIDGET(presenters_->gtkWindowOf(*window_));
        g_signal_connect(shown, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer count) -> gboolean {
                             ++*static_cast<int*>(count);
                             return FALSE;
                         }),
                         &draws_);
        g_signal_connect(shown, "size-allocate", G_CALLBACK(+[](GtkWidget*, GdkRectangle*, gpointer count) {
                             ++*static_cast<int*>(count);
                         }),
                         &layouts_);
    }
    std::string labelText() const { return gtk_label_get_text(GTK_LABEL(widget(*label_))); }
    // Runs what GLib has ready now, without waiting; how many sources ran.
    static int dispatchReady() {
        int dispatched = 0;
        while (g_main_context_iteration(nullptr, FALSE)) {
            ++dispatched;
        }
        return dispatched;
    }

    Ref<ui::TextField> label_ = ui::TextField::label("Before");
    Ref<ui::Button> button_ = ui::Button::push("Press");
    int draws_ = 0;
    int layouts_ = 0;
};

TEST_F(PushedChangesOnScreen, AWindowWithNothingChangingIsNeitherLaidOutNorDrawnAndTheLoopSleeps) {
    int dispatched = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        dispatched += dispatchReady();
        sim_->runLoop->runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(dispatched, 0) << "something woke the loop";
    EXPECT_EQ(layouts_, 0);
    EXPECT_EQ(draws_, 0);
}

TEST_F(PushedChangesOnScreen, AModelChangeReachesItsWidgetOnTheNextLoopPass) {
    label_->setStringValue("After");
    dispatchReady();
    EXPECT_EQ(labelText(), "After");

    // A person's click on the button: its action changes the label.
    GtkDesktop::shared()->click(GtkDesktop::screenPoint(widget(*button_)));
    EXPECT_TRUE(pumpUntil([&] { return labelText() == "Clicked"; }));
}

// A tick of the loop (the countdown's) changes a label: the widget shows it
// when the tick's pass ends, with no pass of GLib's of its own for the sync.
TEST_F(PushedChangesOnScreen, AChangeMadeByATickIsShownWhenTheTicksPassEnds) {
    dispatchReady();  // what the window's showing left for GLib
    sim_->runLoop->scheduleTimer(1.0, false, [this](platform::Timer&) { label_->setStringValue("Ticked"); });
    sim_->runLoop->advanceBy(1.0);
    EXPECT_EQ(labelText(), "Ticked");
}

// A window full of views: a change of one of them is brought to its widget
// without the sync visiting the others, and the change still shows, whether
// it is the view's text, place or visibility.
TEST_F(PushedChangesOnScreen, AViewsChangeVisitsThatViewAloneAndReachesItsWidget) {
    for (int row = 0; row < 40; ++row) {
        auto filler = Ref<ui::View>(std::make_shared<ui::View>());
        filler->setFrame({240, 2.0 * row, 20, 2});
        window_->contentView()->addSubview(filler);
    }
    ASSERT_TRUE(pumpUntil([&] { return mapped(*window_->contentView()->subviews().back()); }));
    const struct {
        const char* change;
        std::function<void()> make;
        std::function<bool()> shown;
    } cases[] = {
        {"text", [&] { label_->setStringValue("Counted 1"); }, [&] { return labelText() == "Counted 1"; }},
        {"place", [&] { label_->setFrame({30, 24, 200, 22}); },
         [&] {
             int x = 0;
             int y = 0;
             gtk_container_child_get(GTK_CONTAINER(widget(*window_->contentView())), widget(*label_), "x", &x, "y", &y,
                                     nullptr);
             return x == 30 && y == 24;
         }},
        {"hidden", [&] { label_->setHidden(true); }, [&] { return !gtk_widget_get_visible(widget(*label_)); }},
    };
    for (const auto& tried : cases) {
        dispatchReady();
        const uint64_t before = presenters_->viewsVisited();
        tried.make();
        dispatchReady();
        EXPECT_TRUE(tried.shown()) << tried.change;
        EXPECT_EQ(presenters_->viewsVisited() - before, 1U) << tried.change;
    }
}

// A counting label is not measured height-for-width (its text shaped again
// for each width asked) each second while its text fits on one line; a text
// wider than its frame still wraps and is shown whole.
TEST_F(PushedChangesOnScreen, ACountingLabelWrapsOnlyWhileItsTextIsWiderThanItsFrame) {
    auto count = ui::TextField::label("1 second");
    count->setCounting(true);
    count->setFrame({20, 100, 160, 40});
    window_->contentView()->addSubview(count);
    ASSERT_TRUE(pumpUntil([&] { return mapped(*count); }));
    const auto shownLabel = [&] {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget(*count)));
        GtkWidget* label = children != nullptr ? GTK_WIDGET(children->data) : widget(*count);
        g_list_free(children);
        return label;
    };
    // A count no longer than one that fitted is not shaped again to know it
    // fits: a count's length comes and goes each minute as its words do.
    const struct {
        const char* text;
        gboolean wraps;
        bool measured;
    } cases[] = {
        {"2 seconds", FALSE, true},
        {"1 second", FALSE, false},
        {"3 seconds", FALSE, false},
        {"1 day 2 hours 03 minutes 04 seconds and more", TRUE, true},
        {"4 seconds", FALSE, false},
        {"12 seconds", FALSE, true},
    };
    for (const auto& shown : cases) {
        const uint64_t measuredBefore = presenters_->countsMeasured();
        count->setStringValue(shown.text);
        dispatchReady();
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(shownLabel())), shown.text);
        EXPECT_EQ(gtk_label_get_line_wrap(GTK_LABEL(shownLabel())), shown.wraps) << shown.text;
        EXPECT_EQ(presenters_->countsMeasured() - measuredBefore, shown.measured ? 1U : 0U) << shown.text;
    }
}

}  // namespace
