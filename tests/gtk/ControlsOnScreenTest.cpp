// Controls, popovers and sheets on a virtual display: the model's changes
// show in the widgets, and a person's edits in the widgets take each
// control's user path (its action runs, its value changes).

#include <cstdlib>

#include "platform/foundation/RunLoop.h"
#include "platform/host/gtk/GtkPresenters.h"
#include "platform/sim/SimPlatform.h"
#include "platform/ui/Application.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TableView.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Popover.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusBarButton.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/gtk/ModelOnScreen.h"
#include "tests/gtk/ShownByGtk.h"

// Last: the X headers define macros that clash with names above.
#include <gdk/gdkx.h>

namespace gtk = platform::host::gtk;
namespace ui = platform::ui;
using platform::Ref;
using platform::graphics::Rect;

namespace {

// A window of five controls shown through the GTK presenters; every action a control sends is
// recorded in actedBy_, so tests can tell values set by code, which send none, from a person's
// edits.
class ControlsOnScreen : public ModelOnScreen {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        makeWindow({100, 300, 400, 260});
        window_->setTitle("Controls");
        popUp_->addItemsWithTitles({"One", "Two", "Three"});
        segments_->setSegmentCount(3);
        for (size_t i = 0; i < 3; ++i) {
            segments_->setLabel("S" + std::to_string(i), i);
        }
        // Stacked top to bottom without overlap, so widget positions and heights can be compared
        // between rows.
        const std::vector<std::pair<Ref<ui::View>, Rect>> placed{
            {popUp_, {20, 20, 200, 26}}, {field_, {20, 60, 200, 26}}, {label_, {20, 100, 200, 22}},
            {slider_, {20, 130, 200, 26}}, {segments_, {20, 170, 240, 26}}};
        for (const auto& [view, frame] : placed) {
            view->setFrame(frame);
            window_->contentView()->addSubview(view);
        }
        for (ui::Control* control : std::initializer_list<ui::Control*>{popUp_.get(), field_.get(), slider_.get(),
                                                                        segments_.get()}) {
            // Records each sender in order of arrival; tests compare the whole list.
            control->setAction([this](platform::Object* sender) { actedBy_.push_back(sender); });
        }
        window_->makeKeyAndOrderFront();
        // The segmented control is placed last; waiting for its widget to map keeps the tests from
        // reading widgets not yet shown.
        ASSERT_TRUE(pumpUntil([&] { return mapped(widget(*segments_)); }));
    }
    // A popover closing on a click outside, showing the content with a label in it.
    Ref<ui::Popover> transientPopover(const Ref<ui::View>& content, const std::string& label) const {
        auto popover = std::make_shared<ui::Popover>(*sim_->application);
        // In the tests' fresh content views the label becomes the first subview, reached later
        // through subviews()[0]; its frame leaves a 10-point margin on each side.
        content->addSubview(ui::TextField::label(label));
        content->subviews()[0]->setFrame({10, 10, content->frame().width - 20, 22});
        popover->setContentViewController(std::make_shared<ui::ViewController>(content));
        // The transient behaviour is what the closing tests below rely on.
        popover->setBehavior(ui::PopoverBehavior::Transient);
        return popover;
    }
    GtkWidget* segmentButton(size_t segment) const {
        // The container's children come in order, one button per segment; only the list is freed,
        // the buttons stay owned by the container, and an index past the last gives null.
        GList* buttons = gtk_container_get_children(GTK_CONTAINER(widget(*segments_)));
        auto* button = GTK_WIDGET(g_list_nth_data(buttons, static_cast<guint>(segment)));
        g_list_free(buttons);
        return button;
    }

    Ref<ui::PopUpButton> popUp_ = std::make_shared<ui::PopUpButton>();
    Ref<ui::TextField> field_ = std::make_shared<ui::TextField>();
    Ref<ui::TextField> label_ = ui::TextField::label("Before");
    Ref<ui::Slider> slider_ = std::make_shared<ui::Slider>(0.0, 10.0, 2.0);
    Ref<ui::SegmentedControl> segments_ = std::make_shared<ui::SegmentedControl>();
    std::vector<platform::Object*> actedBy_;
};

TEST_F(ControlsOnScreen, TheModelsChangesShowInTheWidgets) {
    popUp_->selectItemAtIndex(2);
    field_->setStringValue("typed by code");
    label_->setStringValue("After");
    slider_->setDoubleValue(7.0);
    segments_->setSelectedSegment(1);
    slider_->setEnabled(false);
    // Moved through the plain View interface, so the frame change itself must reach the widget's
    // allocation.
    ui::View& moved = *label_;
    moved.setFrameOrigin({60, 110});
    // Presentation is asynchronous, so the test pumps until every widget agrees at once: pop-up
    // row 2, entry text, label text, slider value and sensitivity, segment 1 pressed alone, label
    // at 60,110.
    EXPECT_TRUE(pumpUntil([&] {
        GtkAllocation at;
        gtk_widget_get_allocation(widget(moved), &at);
        return gtk_combo_box_get_active(GTK_COMBO_BOX(widget(*popUp_))) == 2 &&
               std::string(gtk_entry_get_text(GTK_ENTRY(widget(*field_)))) == "typed by code" &&
               std::string(gtk_label_get_text(GTK_LABEL(widget(*label_)))) == "After" &&
               gtk_range_get_value(GTK_RANGE(widget(*slider_))) == 7.0 && !gtk_widget_get_sensitive(widget(*slider_)) &&
               gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(segmentButton(1))) &&
               !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(segmentButton(0))) && at.x == 60 && at.y == 110;
    }));
    EXPECT_TRUE(actedBy_.empty());  // code setting values sends no action

    field_->setHidden(true);
    // Hiding the field makes its widget invisible while the label's widget stays mapped.
    EXPECT_TRUE(pumpUntil([&] { return !gtk_widget_get_visible(widget(*field_)); }));
    EXPECT_TRUE(pumpUntil([&] { return mapped(presenters_->widgetOf(*label_)); }));
}

// A person's own picture may be far taller than a line of text: in a
// pop-up's row it is drawn no taller than the line, so the closed pop-up keeps
// its height and stays clear of the row below it.
TEST_F(ControlsOnScreen, APopUpsTallPictureKeepsItsRowsHeight) {
    // Measured before the picture is set; the closed pop-up must keep exactly this height.
    const int before = gtk_widget_get_allocated_height(widget(*popUp_));
    auto tall = platform::graphics::Image::make({80, 66}, [](platform::graphics::Context& ctx) {
        ctx.setFillColor({0.2, 0.4, 0.8, 1.0});
        ctx.fillRect({0, 0, 80, 66});
        return true;
    });
    popUp_->itemAtIndex(0)->setImage(tall);
    // Waits until the pop-up's row model holds a drawn surface in column 2; gtk_tree_model_get
    // hands back a reference to the boxed surface, released here.
    ASSERT_TRUE(pumpUntil([&] {
        GtkTreeModel* rows = gtk_combo_box_get_model(GTK_COMBO_BOX(widget(*popUp_)));
        GtkTreeIter first;
        cairo_surface_t* shown = nullptr;
        if (gtk_tree_model_get_iter_first(rows, &first)) gtk_tree_model_get(rows, &first, 2, &shown, -1);
        const bool drawn = shown != nullptr;
        if (shown != nullptr) cairo_surface_destroy(shown);
        return drawn;
    }));
    // Half a second of pumping with no condition lets any resize settle before measuring.
    pumpUntil([] { return false; }, 0.5);
    const GdkRectangle popUpAt = shown::allocation(widget(*popUp_));
    EXPECT_EQ(popUpAt.height, before);
    EXPECT_LE(popUpAt.y + popUpAt.height, shown::allocation(widget(*field_)).y) << "over the row below";
}

TEST_F(ControlsOnScreen, APersonsEditsTakeEachControlsUserPath) {
    // Setting the GTK widget directly stands for the person's choice; the model is read right
    // after without pumping, so each edit reaches it synchronously.
    gtk_combo_box_set_active(GTK_COMBO_BOX(widget(*popUp_)), 1);
    EXPECT_EQ(popUp_->indexOfSelectedItem(), 1);
    gtk_entry_set_text(GTK_ENTRY(widget(*field_)), "typed by hand");
    EXPECT_EQ(field_->stringValue(), "typed by hand");
    g_signal_emit_by_name(widget(*field_), "activate");  // Return
    gtk_range_set_value(GTK_RANGE(widget(*slider_)), 9.0);
    EXPECT_DOUBLE_EQ(slider_->doubleValue(), 9.0);
    gtk_button_clicked(GTK_BUTTON(segmentButton(2)));
    EXPECT_EQ(segments_->selectedSegment(), 2);
    // One action per control, in the order the edits were made: pop-up, field, slider, segments.
    EXPECT_EQ(actedBy_, (std::vector<platform::Object*>{popUp_.get(), field_.get(), slider_.get(), segments_.get()}));
    ASSERT_TRUE(sim_->application->currentEvent());  // each came in as the person's event

    // A disabled control refuses the person; its widget is put back.
    popUp_->setEnabled(false);
    // The widget takes the choice, but the model keeps row 1 and the pumping below shows the
    // widget reset to it.
    gtk_combo_box_set_active(GTK_COMBO_BOX(widget(*popUp_)), 0);
    EXPECT_EQ(popUp_->indexOfSelectedItem(), 1);
    EXPECT_TRUE(pumpUntil([&] { return gtk_combo_box_get_active(GTK_COMBO_BOX(widget(*popUp_))) == 1; }));
}

TEST_F(ControlsOnScreen, ATableShowsItsRecordsAndADatePickerItsLocalTime) {
    auto records = std::make_shared<ui::ArrayController<platform::Value>>();
    records->setContent({platform::Value::dictionary({{"Name", platform::Value("first")}}),
                         platform::Value::dictionary({{"Name", platform::Value("second")}})});
    auto table = std::make_shared<ui::TableView>();
    table->addTableColumn(std::make_shared<ui::TableColumn>("Name", "Name"));
    table->bind(records.get());
    table->setAction([this](platform::Object* sender) { actedBy_.push_back(sender); });
    table->setFrame({240, 20, 140, 100});
    // 09:15 local time on the 14th; the picker is built from its Unix seconds, so the entry must
    // show it in local time.
    GDateTime* morning = g_date_time_new_local(2026, 12, 14, 9, 15, 0);
    auto picker = std::make_shared<ui::DatePicker>(platform::Date{static_cast<double>(g_date_time_to_unix(morning))});
    g_date_time_unref(morning);
    picker->setFrame({240, 130, 140, 26});
    window_->contentView()->addSubview(table);
    window_->contentView()->addSubview(picker);
    ASSERT_TRUE(pumpUntil([&] { return mapped(widget(*table)) && mapped(widget(*picker)); }));

    // The table's widget is a container whose single child is the tree view holding the rows.
    GtkTreeView* rows = GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(widget(*table))));
    GtkTreeModel* shown = gtk_tree_view_get_model(rows);
    ASSERT_EQ(gtk_tree_model_iter_n_children(shown, nullptr), 2);
    GtkTreeIter second;
    ASSERT_TRUE(gtk_tree_model_iter_nth_child(shown, &second, nullptr, 1));
    gchar* text = nullptr;
    // Column 0 shows the Name column; the string comes back as a copy, freed with g_free.
    gtk_tree_model_get(shown, &second, 0, &text, -1);
    EXPECT_STREQ(text, "second");
    g_free(text);
    gtk_tree_selection_select_iter(gtk_tree_view_get_selection(rows), &second);  // a person's click on the row
    // The selection change reaches the model as selected row 1 and as one action from the table.
    EXPECT_EQ(table->selectedRow(), 1);
    EXPECT_EQ(actedBy_, (std::vector<platform::Object*>{table.get()}));

    GtkEntry* time = GTK_ENTRY(widget(*picker));
    EXPECT_STREQ(gtk_entry_get_text(time), "09:15");
    gtk_entry_set_text(time, "17:40");
    g_signal_emit_by_name(time, "activate");
    // Read back in local time: 17:40 took effect and the day stayed the 14th, so only the time of
    // day changed.
    GDateTime* picked = g_date_time_new_from_unix_local(static_cast<gint64>(picker->dateValue().seconds));
    EXPECT_EQ(g_date_time_get_hour(picked), 17);
    EXPECT_EQ(g_date_time_get_minute(picked), 40);
    EXPECT_EQ(g_date_time_get_day_of_month(picked), 14);
    g_date_time_unref(picked);
    gtk_entry_set_text(time, "no time");  // kept and refused: the picker's time is not what the entry shows
    g_signal_emit_by_name(time, "activate");
    EXPECT_EQ(picker->refusedText(), "no time");
    GtkDesktop::pumpUntil([] { return false; }, 0.3);
    // After 0.3 seconds of pumping the entry still shows the refused text: the picker does not
    // overwrite it on its own.
    EXPECT_STREQ(gtk_entry_get_text(time), "no time");
    picker->setDateValue(picker->dateValue());  // the program's value puts the time back
    EXPECT_TRUE(pumpUntil([&] { return std::string(gtk_entry_get_text(time)) == "17:40"; }));
}

TEST_F(ControlsOnScreen, APopoverPointsAtItsViewAndAClickOutsideClosesItTheModelsWay) {
    auto content = std::make_shared<ui::View>(Rect{0, 0, 160, 60});
    const Ref<ui::Popover> popover = transientPopover(content, "Inside the popover");
    // Anchored to the slider's bounds, pointing from its MinY edge.
    popover->show(slider_->bounds(), slider_, ui::RectEdge::MinY);
    ASSERT_TRUE(pumpUntil([&] { return mapped(widget(*content->subviews()[0])); }));
    // The content is placed inside a GtkPopover widget.
    EXPECT_EQ(gtk_widget_get_ancestor(widget(*content), GTK_TYPE_POPOVER) != nullptr, true);
    GtkDesktop::pumpUntil([] { return false; }, 0.3);  // drawn
    GtkDesktop::screenshot(presenters_->gtkWindowOf(*window_), "controls-with-popover");

    GtkWidget* shown = gtk_widget_get_ancestor(widget(*content), GTK_TYPE_POPOVER);
    gtk_popover_popdown(GTK_POPOVER(shown));  // what a click outside does
    // The model learns of the closing from GTK and marks itself not shown; its content's widget is
    // then dropped.
    EXPECT_TRUE(pumpUntil([&] { return !popover->isShown(); }));
    EXPECT_TRUE(pumpUntil([&] { return widget(*content) == nullptr; }));
}

// Chosen from the panel's menu, a popover points at the status item, which is
// not on this screen: it opens as a window of its own where the person's
// pointer is (next to the panel), not at a screen corner; it stays that one
// window while the widgets catch up with the model (a window made anew would
// take the focus, and with it the application's activation, away), and
// Escape closes it.
TEST_F(ControlsOnScreen, APopoverOfTheStatusItemOpensAtThePointerAndEscapeClosesIt) {
    const Ref<ui::StatusItem> item = sim_->application->statusBar().statusItemWithLength(24);
    auto content = std::make_shared<ui::View>(Rect{0, 0, 200, 80});
    const Ref<ui::Popover> popover = transientPopover(content, "Other time");
    const GdkPoint pointer{1100, 40};  // in the panel's menu, under the item at the top right
    GtkDesktop::shared()->click(pointer);
    GtkDesktop::pumpUntil([] { return false; }, 0.2);

    popover->show(item->button()->bounds(), item->button(), ui::RectEdge::MinY);
    ASSERT_TRUE(pumpUntil([&] { return mapped(widget(*content->subviews()[0])); }));
    const auto shownTop = [&] { return GTK_WINDOW(gtk_widget_get_toplevel(widget(*content))); };
    // The X window id of the popover's top-level, compared after the model changes to prove the
    // window was reused.
    const auto firstWindow = GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(shownTop())));
    // The widgets catch up with a change of the model.
    const auto text = std::dynamic_pointer_cast<ui::TextField>(content->subviews()[0]);
    ASSERT_TRUE(text);
    // A change of the model while shown; the label must update in place.
    text->setStringValue("Other time, later");
    EXPECT_TRUE(pumpUntil([&] { return std::string(gtk_label_get_text(GTK_LABEL(widget(*text)))) == "Other time, later"; }));
    ASSERT_TRUE(popover->isShown());
    ASSERT_TRUE(mapped(widget(*content)));
    GdkWindow* shownWindow = gtk_widget_get_window(GTK_WIDGET(shownTop()));
    EXPECT_EQ(GDK_WINDOW_XID(shownWindow), firstWindow) << "the popover's window was made anew";
    GdkRectangle shown{};
    gdk_window_get_frame_extents(shownWindow, &shown);
    // Its centre lies within one window size of the pointer: a 220-pixel-wide window centred
    // anywhere from x 880 to 1320 passes.
    EXPECT_LE(std::abs(shown.x + shown.width / 2 - pointer.x), shown.width) << shown.x << "," << shown.y;
    EXPECT_LE(std::abs(shown.y + shown.height / 2 - pointer.y), shown.height) << shown.x << "," << shown.y;
    // It stays off the taskbar, so no new application window appears there for it.
    EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(shownTop()));

    // Escape is pressed at the content's position on screen, so the key goes to the popover's
    // window.
    GtkDesktop::shared()->pressKey(GDK_KEY_Escape, GtkDesktop::screenPoint(widget(*content)));
    EXPECT_TRUE(pumpUntil([&] { return !popover->isShown(); }));
    EXPECT_TRUE(pumpUntil([&] { return widget(*content) == nullptr; }));
}

TEST_F(ControlsOnScreen, ASheetIsAModalWindowOverItsParentUntilItEnds) {
    auto sheet = std::make_shared<ui::Window>(*sim_->application, Rect{0, 0, 240, 120});
    sheet->contentView()->addSubview(ui::TextField::label("A sheet"));
    // beginSheet returns true when the sheet starts; its GTK window appears only after pumping.
    ASSERT_TRUE(window_->beginSheet(sheet));
    ASSERT_TRUE(pumpUntil([&] { return presenters_->gtkWindowOf(*sheet) != nullptr; }));
    GtkWindow* shown = presenters_->gtkWindowOf(*sheet);
    // The sheet's GTK window is transient for the parent's and modal, which keeps it over the
    // parent and blocks input to it.
    EXPECT_EQ(gtk_window_get_transient_for(shown), presenters_->gtkWindowOf(*window_));
    EXPECT_TRUE(gtk_window_get_modal(shown));
    // Ending the sheet with code 0 removes its GTK window once pumped.
    window_->endSheet(sheet.get(), 0);
    EXPECT_TRUE(pumpUntil([&] { return presenters_->gtkWindowOf(*sheet) == nullptr; }));
}

}  // namespace
