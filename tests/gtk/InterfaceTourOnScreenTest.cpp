// A new person's tour of the whole interface, with something in every list
// (drives, triggers, screen-saver exceptions, sounds, running applications, a
// hotkey): the welcome window and every item of the status menu (the controls
// of an item's view as well) chosen, and whatever it shows (window, popover,
// picker, sheet, alert, chooser) walked as GTK draws it, each pop-up's items
// chosen in turn and each page a button turns to.
// Every table's cells are read from the screen (none blank where its record
// holds a value, a check box showing its record's state and switching it on
// a click); every enabled control gets one click or key, after which
// something must have changed, and a dimmed one must look dimmed. Windows are
// closed while a popover is shown and while a sheet is on them.
//
// The tour walks what the interface holds (the menu's items, the windows'
// views, the toolbars' items), not a list kept here: what is added later is
// toured as well.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Popover.h"
#include "platform/ui/RunningApplication.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Workspace.h"
#include "tests/gtk/LayoutOnScreen.h"
#include "tests/gtk/ShownByGtk.h"
#include "tests/gtk/ToolkitComplaints.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
using platform::Ref;
using platform::Value;

namespace {

// The act that ends the program is left to the end of the tour.
constexpr std::string_view kQuitAction = "quitKorvane:";
// Deeper than this, the tour stops and fails: what lies beyond is named.
constexpr int kDeepestLevel = 12;

std::string touredControl(const ui::View& view) {
    std::string text = typeid(view).name();
    if (const auto* button = dynamic_cast<const ui::Button*>(&view); button != nullptr && !button->title().empty()) {
        text += " \"" + button->title() + "\"";
    }
    if (!view.accessibilityLabel.empty()) text += " (" + view.accessibilityLabel + ")";
    if (const auto* window = view.window(); window != nullptr && !window->title().empty()) {
        text += " in \"" + window->title() + "\"";
    }
    return text;
}

// The screen point of a row's cell in a shown column of the drawn table.
std::optional<GdkPoint> cellOnScreen(GtkWidget* widget, int row, int shownColumn) {
    GtkWidget* found = shown::findWidget(widget, GTK_TYPE_TREE_VIEW);
    if (found == nullptr || !gtk_widget_get_mapped(found)) return std::nullopt;
    auto* view = GTK_TREE_VIEW(found);
    GtkTreeViewColumn* column = nullptr;
    int index = 0;
    for (guint i = 0; GtkTreeViewColumn* each = gtk_tree_view_get_column(view, static_cast<gint>(i)); ++i) {
        if (!gtk_tree_view_column_get_visible(each) || gtk_tree_view_column_get_width(each) <= 0) continue;
        if (index++ == shownColumn) column = each;
    }
    if (column == nullptr) return std::nullopt;
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_view_scroll_to_cell(view, path, column, FALSE, 0, 0);
    GdkRectangle cell{};
    gtk_tree_view_get_cell_area(view, path, column, &cell);
    gtk_tree_path_free(path);
    if (cell.height <= 0) return std::nullopt;
    int x = 0;
    int y = 0;
    gtk_tree_view_convert_bin_window_to_widget_coords(view, cell.x + cell.width / 2, cell.y + cell.height / 2, &x, &y);
    GdkRectangle onScreen = GtkDesktop::screenRect(found);
    return GdkPoint{onScreen.x + x, onScreen.y + y};
}

class InterfaceTour : public LayoutOnScreen {
protected:
    // Something in every list a person fills.
    void beforeLaunch() override {
        store("Enable Triggers", 1);
        store("Enable Rizor Avude", 1);
        // Off, so that its box's click shows the exceptions' button enabled.
        store("Allow Screen Saver", 0);
        store("Trigger Data",
              Value::array({Value::dictionary({{"Name", "Office"},
                                               {"Enabled", true},
                                               {"SSID", "Corp"},
                                               {"App", "Editor"},
                                               {"DNS", "1.1.1.1, 9.9.9.9"},
                                               {"TypeIDs", Value::array({"1", "2", "5"})}}),
                            Value::dictionary({{"Name", "Evening"}, {"Enabled", false}, {"SSID", "Home"}, {"TypeIDs", Value::array({"2"})}})}));
        store("Rizor Avude Data",
              Value::array({Value::dictionary({{"Path", "/media/person/Backup"}, {"Bookmark", Value::data({1, 2, 3})},
                                               {"Name", "Backup"}, {"KeepAliveAlways", 1}}),
                            Value::dictionary({{"Path", "/media/person/Photos"}, {"Bookmark", Value::data({4, 5, 6})},
                                               {"Name", "Photos"}, {"KeepAliveAlways", 0}})}));
        store("Screen Saver Exceptions", Value::array({Value::dictionary({{"name", "Films"}}), Value::dictionary({{"name", "Slides"}})}));
        store("Total Session Run Time", 7200);
        store("Session Durations", Value::array({Value(int64_t{3600}), Value(int64_t{3600})}));
        store("StartStopHotkey", Value::dictionary({{"keyCode", 7}, {"modifierFlags", int64_t{1} << 20}}));
        const auto sounds = sim().applicationSupportFolder / "Sounds";
        std::filesystem::create_directories(sounds);
        std::ofstream(sounds / "Chime.wav") << "RIFF";
        for (const auto& [pid, name] : {std::pair{4101, "Editor"}, std::pair{4102, "Films"}}) {
            ui::RunningApplication::Info info;
            info.processIdentifier = pid;
            info.localizedName = name;
            sim().workspace->applicationLaunched(info);
        }
    }

    void SetUp() override {
        LayoutOnScreen::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        changesId_ = ui::observeInterfaceChanges([this](const ui::ChangeCount*) { ++changes_; });
        answerModalRunsOnScreen();
    }
    void TearDown() override {
        if (changesId_ != 0) ui::unobserveInterfaceChanges(changesId_);
        LayoutOnScreen::TearDown();
    }

    // --- What changed -------------------------------------------------------------------
    // Whatever a person's act may change, counted.
    struct Fingerprint {
        uint64_t changes;
        size_t logLines;
        size_t opened;
        size_t presented;
        bool operator==(const Fingerprint&) const = default;
    };
    Fingerprint fingerprint() const {
        return {changes_, sim().log->lines().size(), sim().workspace->openRequests().size(), user().shown().size()};
    }

    // --- What is shown ------------------------------------------------------------------
    bool isPopoverWindow(const ui::Window& window) const {
        const auto popovers = sim().application->shownPopovers();
        return std::any_of(popovers.begin(), popovers.end(), [&](ui::Popover* p) { return p->window().get() == &window; });
    }
    bool belongsToStatusItem(const ui::Window& window) const {
        for (const auto& item : sim().application->statusBar().items()) {
            if (item->window().get() == &window) return true;
        }
        return false;
    }
    // The windows a person sees (popovers aside), in the order made.
    std::vector<ui::Window*> shownWindows() const {
        std::vector<ui::Window*> shown;
        for (ui::Window* window : sim().application->windows()) {
            if (window->isVisible() && !belongsToStatusItem(*window) && !isPopoverWindow(*window)) shown.push_back(window);
        }
        return shown;
    }
    std::vector<ui::Popover*> shownPopovers() const { return sim().application->shownPopovers(); }

    // Modal alerts and choosers are answered by the person on screen: an
    // alert read and its last button (the one that leaves things as they
    // are) clicked, a chooser cancelled.
    void answerModalRunsOnScreen() {
        sim().runLoop->setModalDriver([this](platform::RunLoop& loop) {
            const auto now = std::chrono::steady_clock::now();
            // A pass long after the last one is of a new run.
            if (now - lastModalPass_ > std::chrono::seconds(1)) modalSince_ = now;
            lastModalPass_ = now;
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            if (answerWhatAsks()) modalSince_ = now;
            if (now - modalSince_ > std::chrono::seconds(20)) {
                ADD_FAILURE() << "a modal run nobody could answer on screen";
                loop.abortModal();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            loop.advanceBy(0.005);
        });
    }
    // An alert or chooser on screen, answered; true when one was.
    bool answerWhatAsks() {
        if (GtkWidget* chooser = shown::fileChooser()) {
            ++choosersSeen_;
            gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
            return true;
        }
        for (const auto& alert : user().alertsShown()) {
            if (!alert->isUp()) continue;
            GtkWindow* dialog = presenters().dialogOf(*alert);
            if (dialog == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(dialog))) continue;
            const auto texts = shown::labels(GTK_WIDGET(dialog));
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); }))
                << "an alert that says nothing";
            // The alert's last button leaves things as they are (Cancel).
            GtkWidget* last = nullptr;
            const std::string cancel = alert->buttons().empty() ? "" : alert->buttons().back()->title();
            collectButtons(GTK_WIDGET(dialog), [&](GtkWidget* button) {
                const auto label = shown::label(button);
                if (label && label->text == cancel) last = button;
            });
            if (last == nullptr) {
                ADD_FAILURE() << "an alert without its button \"" << cancel << "\" on screen";
                return false;
            }
            ++alertsSeen_;
            gtk_button_clicked(GTK_BUTTON(last));
            return true;
        }
        return false;
    }
    static void collectButtons(GtkWidget* widget, const std::function<void(GtkWidget*)>& each) {
        if (widget == nullptr || !gtk_widget_get_visible(widget)) return;
        if (GTK_IS_BUTTON(widget) && !GTK_IS_CHECK_BUTTON(widget)) {
            each(widget);
            return;
        }
        if (GTK_IS_CONTAINER(widget)) {
            GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
            for (GList* child = children; child != nullptr; child = child->next) collectButtons(GTK_WIDGET(child->data), each);
            g_list_free(children);
        }
    }

    // GTK and the model in step: every window shown has its GTK window, and
    // an alert up its dialog.
    void expectScreenFollowsModel(const std::string& when) {
        const auto notOnScreen = [&] {
            std::vector<ui::Window*> missing;
            for (ui::Window* window : shownWindows()) {
                if (window->isSheet() && !window->sheetParent()->isVisible()) continue;
                if (presenters().gtkWindowOf(*window) == nullptr) missing.push_back(window);
            }
            return missing;
        };
        pumpUntil([&] { return notOnScreen().empty(); }, 2.0);
        for (ui::Window* window : notOnScreen()) {
            ADD_FAILURE() << when << ": the window \"" << window->title() << "\" is shown but not on screen";
        }
    }

    // --- The tour -----------------------------------------------------------------------
    // Every table in the view's tree read as drawn; each check box column's
    // first box clicked where GTK draws it; each row of a table that opens
    // its row on a double click opened so, and what that shows toured.
    void readTables(const ui::View& view, int depth) {
        if (view.isHidden()) return;
        if (auto* table = dynamic_cast<const ui::TableView*>(&view)) {
            readTable(const_cast<ui::TableView&>(*table), depth);
            return;
        }
        for (const auto& subview : view.subviews()) readTables(*subview, depth);
    }

    void readTable(ui::TableView& table, int depth) {
        GtkWidget* widget = presenters().widgetOf(table);
        if (widget == nullptr || !gtk_widget_get_mapped(widget) || tablesRead_.count(&table) != 0) return;
        tablesRead_.insert(&table);
        const std::string what = touredControl(table);
        const auto* records = dynamic_cast<const ui::ArrayController<Value>*>(table.content());
        std::vector<const ui::TableColumn*> columns;
        for (const auto& column : table.tableColumns()) {
            if (!column->isHidden()) columns.push_back(column.get());
        }
        std::optional<shown::Table> drawn;
        pumpUntil([&] {
            drawn = shown::table(widget);
            return drawn && drawn->rows.size() == table.numberOfRows();
        });
        ASSERT_TRUE(drawn) << what << " draws no table";
        ASSERT_EQ(drawn->rows.size(), table.numberOfRows()) << what << " draws another number of rows";
        if (table.numberOfRows() > 0) ++tablesWithRows_;
        for (size_t row = 0; row < table.numberOfRows(); ++row) {
            const Value* record = records != nullptr ? records->arrangedObjectAt(row) : nullptr;
            for (size_t c = 0; c < columns.size() && c < drawn->rows[row].size(); ++c) {
                const ui::TableColumn& column = *columns[c];
                const std::string& cell = drawn->rows[row][c];
                SCOPED_TRACE(what + ", column \"" + column.identifier() + "\", row " + std::to_string(row));
                if (column.cellKind() == ui::TableCellKind::CheckBox) {
                    EXPECT_EQ(cell, table.isCellTicked(row, column) ? "[x]" : "[ ]");
                }
                if (column.cellText() || record == nullptr || !record->isDictionary()) {
                    if (column.cellKind() != ui::TableCellKind::CheckBox && !table.cellText(row, column).value_or("").empty()) {
                        EXPECT_NE(cell, "") << "a blank cell where the row has a text";
                    }
                    continue;
                }
                // A column shows its records' own key, and their value.
                const auto* fields = record->asDictionary();
                EXPECT_TRUE(fields->count(column.identifier()) != 0)
                    << "the column's key is none its records hold (" << keysOf(*record) << ")";
                if (column.cellKind() == ui::TableCellKind::Text && !(*record)[column.identifier()].stringOr("").empty()) {
                    EXPECT_NE(cell, "") << "a blank cell where the record holds a value";
                }
            }
        }
        // A person's tick switches the box and the record behind it.
        for (size_t c = 0; c < columns.size() && table.numberOfRows() > 0 && table.isEnabled(); ++c) {
            if (columns[c]->cellKind() != ui::TableCellKind::CheckBox) continue;
            SCOPED_TRACE(what + ", the box of column \"" + columns[c]->identifier() + "\"");
            const bool before = table.isCellTicked(0, *columns[c]);
            const auto point = cellOnScreen(widget, 0, static_cast<int>(c));
            ASSERT_TRUE(point) << "its first box is not drawn";
            GtkDesktop::shared()->click(*point);
            EXPECT_TRUE(pumpUntil([&] { return table.isCellTicked(0, *columns[c]) != before; }))
                << "a click on the box changes nothing";
            EXPECT_TRUE(pumpUntil([&] {
                const auto again = shown::table(widget);
                return again && !again->rows.empty() && again->rows[0][c] == (before ? "[ ]" : "[x]");
            })) << "the box does not show its new state";
            ++boxesClicked_;
        }
        for (size_t row = 0; table.doubleAction() && table.isEnabled() && row < table.numberOfRows(); ++row) {
            SCOPED_TRACE(what + ", row " + std::to_string(row) + " opened");
            const auto point = cellOnScreen(widget, static_cast<int>(row), 0);
            ASSERT_TRUE(point) << "the row is not drawn";
            const auto windowsBefore = shownWindows();
            const auto popoversBefore = shownPopovers();
            const Fingerprint before = fingerprint();
            // Apart from any click before, which would make a double click of the first.
            pumpUntil([] { return false; }, 0.5);
            GtkDesktop::shared()->click(*point);
            GtkDesktop::shared()->click(*point);
            pumpUntil([&] { return !(fingerprint() == before); }, 2.0);
            settleBriefly();
            while (answerWhatAsks()) settle();
            EXPECT_FALSE(fingerprint() == before) << "a double click on the row changes nothing";
            closeWhatAppeared(windowsBefore, popoversBefore, depth);
            if (presenters().widgetOf(table) != widget || !gtk_widget_get_mapped(widget)) return;
        }
    }
    static std::string keysOf(const Value& record) {
        std::string keys;
        for (const auto& [key, value] : *record.asDictionary()) keys += (keys.empty() ? "" : ", ") + key;
        return keys;
    }

    // The controls of the view's tree a person can see, in order.
    void collectControls(const Ref<ui::View>& view, std::vector<Ref<ui::Control>>& controls) const {
        if (view->isHidden()) return;
        if (auto control = std::dynamic_pointer_cast<ui::Control>(view)) {
            controls.push_back(control);
            return;
        }
        for (const auto& subview : view->subviews()) collectControls(subview, controls);
    }

    // A window, popover or sheet toured: its toolbar's items each clicked,
    // its tables read, each of its controls acted on once, what that shows
    // toured in turn, until no control is left that was not.
    void tour(const ui::Window& window, int depth) {
        if (depth > kDeepestLevel) {
            ADD_FAILURE() << "the window \"" << window.title() << "\" lies " << depth
                          << " acts deep, beyond the tour's reach: it is not toured";
            return;
        }

        // On screen first: a popover next to a view is drawn inside that view's window.
        pumpUntil([&] {
            const ui::View* content = window.contentView().get();
            GtkWidget* drawn = content != nullptr ? presenters().widgetOf(*content) : nullptr;
            return drawn != nullptr && gtk_widget_get_mapped(drawn);
        });
        if (const auto& toolbar = window.toolbar()) {
            for (const auto& item : toolbar->items()) {
                const std::string identifier = item->itemIdentifier();
                if (!toolbarItemsClicked_.insert(identifier).second) continue;
                GtkWidget* button = presenters().toolbarButtonOf(window, identifier);
                ASSERT_NE(button, nullptr) << "the toolbar item " << identifier << " is not drawn";
                GtkDesktop::shared()->clickWidget(button);
                EXPECT_TRUE(pumpUntil([&] { return toolbar->selectedItemIdentifier() == identifier; }))
                    << "a click on the toolbar item " << identifier << " shows nothing";
                settleBriefly();
                tourContent(window, depth);
                if (!window.isVisible()) return;
            }
        }
        tourContent(window, depth);
    }

    // The views a person sees in the window: what tells one page of it from another.
    using Page = std::set<const ui::View*>;
    static Page pageOf(const ui::Window& window) {
        Page page;
        std::function<void(const ui::View&)> collect = [&](const ui::View& view) {
            if (view.isHidden()) return;
            page.insert(&view);
            for (const auto& subview : view.subviews()) collect(*subview);
        };
        if (window.contentView()) collect(*window.contentView());
        return page;
    }
    static bool isPushButton(const ui::Control& control) {
        const auto* button = dynamic_cast<const ui::Button*>(&control);
        return button != nullptr && button->buttonType() != ui::ButtonType::Switch;
    }

    // Each control acted on once, each box last (its click dims or enables
    // the controls that depend on it). A button that turned the window to a
    // page not seen before (Next) is a pager: it is pressed again on each
    // page it shows on, after what that page holds, so that every page is
    // toured; where nothing is left on the page shown, pagers turn back to a
    // page with one not yet pressed there.
    void tourContent(const ui::Window& window, int depth) {
        std::set<Page> pages{pageOf(window)};
        std::set<const ui::Control*> pagers;
        std::set<std::pair<Page, const ui::Control*>> pressed;
        std::map<std::pair<Page, const ui::Control*>, Page> turns;
        int pagesTurned = 0;
        const auto untried = [&](const ui::Control& control, const Page& page) {
            if (control.window() != &window || control.isHiddenOrHasHiddenAncestor()) return false;
            if (pagers.count(&control) != 0) return pressed.count({page, &control}) == 0;
            return actedOn_.count(&control) == 0;
        };
        for (bool more = true; more && window.isVisible();) {
            more = false;
            readTables(*window.contentView(), depth);
            const Page page = pageOf(window);
            std::vector<Ref<ui::Control>> controls;
            collectControls(window.contentView(), controls);
            std::stable_partition(controls.begin(), controls.end(),
                                  [&](const Ref<ui::Control>& control) { return pagers.count(control.get()) == 0; });
            std::stable_partition(controls.begin(), controls.end(), [](const Ref<ui::Control>& control) {
                const auto* button = dynamic_cast<const ui::Button*>(control.get());
                return button == nullptr || button->buttonType() != ui::ButtonType::Switch;
            });
            for (const auto& control : controls) {
                if (!window.isVisible()) return;
                if (!untried(*control, page)) continue;
                // A dimmed control is looked at again once another act enabled it.
                if (!actOn(*control, depth)) continue;
                actedOn_.insert(control.get());
                more = true;
                if (!isPushButton(*control) || !window.isVisible()) continue;
                pressed.insert({page, control.get()});
                const Page after = pageOf(window);
                if (after == page) continue;
                turns[{page, control.get()}] = after;
                if (pages.insert(after).second) pagers.insert(control.get());
                if (++pagesTurned > 50) {
                    ADD_FAILURE() << touredControl(*control) << " turns page after page: the tour stops there";
                    return;
                }
                break;  // another page: its controls are collected anew
            }
            if (!more && window.isVisible()) more = turnToUntriedPage(window, pagers, pressed, turns);
        }
    }

    // The shortest way by the pagers' turns seen so far to a page where a
    // pager is not yet pressed, pressed; false when there is none.
    bool turnToUntriedPage(const ui::Window& window, const std::set<const ui::Control*>& pagers,
                           const std::set<std::pair<Page, const ui::Control*>>& pressed,
                           const std::map<std::pair<Page, const ui::Control*>, Page>& turns) {
        const auto hasUntried = [&](const Page& page) {
            return std::any_of(pagers.begin(), pagers.end(), [&](const ui::Control* pager) {
                return page.count(pager) != 0 && pressed.count({page, pager}) == 0;
            });
        };
        std::map<Page, std::vector<const ui::Control*>> way{{pageOf(window), {}}};
        std::vector<Page> queue{pageOf(window)};
        for (size_t next = 0; next < queue.size(); ++next) {
            const Page from = queue[next];
            if (next > 0 && hasUntried(from)) {
                for (const ui::Control* step : way[from]) {
                    GtkWidget* widget = presenters().widgetOf(*step);
                    if (widget == nullptr) return false;
                    const Page before = pageOf(window);
                    GtkDesktop::shared()->clickWidget(widget);
                    pumpUntil([&] { return pageOf(window) != before; }, 2.0);
                    settleBriefly();
                }
                return pageOf(window) == from;
            }
            for (const auto& [turn, to] : turns) {
                if (turn.first != from || way.count(to) != 0) continue;
                way[to] = way[from];
                way[to].push_back(turn.second);
                queue.push_back(to);
            }
        }
        return false;
    }

    // One click (or, where a click changes nothing, one key) on the
    // control; what it showed is toured and closed again. False for a
    // control left alone: dimmed, or not one a person acts on.
    bool actOn(ui::Control& control, int depth) {
        if (dynamic_cast<ui::TableView*>(&control) != nullptr || control.action().name == kQuitAction) return false;
        // Labels and pictures are read, not acted on.
        const auto* field = dynamic_cast<const ui::TextField*>(&control);
        const auto* picture = dynamic_cast<const ui::ImageView*>(&control);
        if ((field != nullptr && !field->isEditable()) || (picture != nullptr && !picture->isEditable())) return false;
        const std::string what = touredControl(control);
        GtkWidget* widget = nullptr;
        if (!pumpUntil([&] {
                widget = presenters().widgetOf(control);
                return widget != nullptr && gtk_widget_get_mapped(widget);
            }, 2.0)) {
            ADD_FAILURE() << what << " is shown but not on screen";
            return false;
        }
        if (!control.isEnabled()) {
            EXPECT_FALSE(gtk_widget_is_sensitive(widget)) << what << " is disabled but not drawn dimmed";
            dimmed_.insert(&control);
            return false;
        }
        EXPECT_TRUE(gtk_widget_is_sensitive(widget)) << what << " is enabled but drawn dimmed";
        const auto windowsBefore = shownWindows();
        const auto popoversBefore = shownPopovers();
        const Fingerprint before = fingerprint();
        if (auto* segments = dynamic_cast<ui::SegmentedControl*>(&control)) {
            actOnSegments(*segments, widget);
        } else {
            GtkDesktop::shared()->clickWidget(widget);
            if (!pumpUntil([&] { return !(fingerprint() == before); }, 1.0)) {
                // A field, recorder, slider or picker answers a key where a click on its middle may not.
                pressKeyFor(control, widget);
                pumpUntil([&] { return !(fingerprint() == before); }, 2.0);
            }
            settleBriefly();
        }
        while (answerWhatAsks()) settle();
        EXPECT_FALSE(fingerprint() == before) << what << ": a person's click or key changes nothing";
        ++acted_;
        closeWhatAppeared(windowsBefore, popoversBefore, depth);
        if (auto* popUp = dynamic_cast<ui::PopUpButton*>(&control)) chooseEachItem(*popUp, depth);
        return true;
    }

    // Each item of the pop-up chosen in the list GTK drops down (the combo
    // box's choice), the one it showed last, so that it is left as found;
    // what a choice shows is toured and closed.
    void chooseEachItem(ui::PopUpButton& popUp, int depth) {
        const std::string what = touredControl(popUp);
        const int64_t shown = popUp.pullsDown() ? -1 : popUp.indexOfSelectedItem();
        std::vector<int64_t> order;
        for (int64_t index = popUp.pullsDown() ? 1 : 0; index < static_cast<int64_t>(popUp.numberOfItems()); ++index) {
            if (index != shown) order.push_back(index);
        }
        if (shown >= 0) order.push_back(shown);
        for (const int64_t index : order) {
            const auto item = popUp.itemAtIndex(index);
            if (!item || item->isSeparatorItem() || item->isHidden() || !item->isEnabled() ||
                (!popUp.pullsDown() && popUp.indexOfSelectedItem() == index)) {
                continue;
            }
            GtkWidget* combo = presenters().widgetOf(popUp);
            if (popUp.window() == nullptr || !popUp.window()->isVisible() || popUp.isHiddenOrHasHiddenAncestor() ||
                !popUp.isEnabled() || combo == nullptr || !gtk_widget_get_mapped(combo)) {
                return;
            }
            // The list dropped down before (the pop-up's click) is up again, and holds the pointer no more.
            const auto listShown = [&] {
                gboolean shown = FALSE;
                g_object_get(combo, "popup-shown", &shown, nullptr);
                return shown != FALSE || sim().application->menuTracking().isTracking();
            };
            if (!pumpUntil([&] { return !listShown(); }, 2.0)) gtk_combo_box_popdown(GTK_COMBO_BOX(combo));
            SCOPED_TRACE(what + ", its item \"" + item->title() + "\"");
            const auto windowsBefore = shownWindows();
            const auto popoversBefore = shownPopovers();
            const Fingerprint before = fingerprint();
            gtk_combo_box_set_active(GTK_COMBO_BOX(combo), static_cast<gint>(index));
            pumpUntil([&] { return !(fingerprint() == before); }, 2.0);
            // What the choice opens (a sheet for another time) comes once the list is up.
            pumpUntil([&] { return !listShown(); }, 2.0);
            pumpUntilOrQuiet([&] { return shownWindows() != windowsBefore || shownPopovers() != popoversBefore; });
            while (answerWhatAsks()) settle();
            EXPECT_FALSE(fingerprint() == before) << "choosing it changes nothing";
            ++itemsChosen_;
            closeWhatAppeared(windowsBefore, popoversBefore, depth);
        }
    }

    // Until done, or until GTK has had nothing pending for a moment (the
    // model's work runs on every pass): what a choice opens comes with the
    // events it sets off, not after a fixed while. Answers done().
    bool pumpUntilOrQuiet(const std::function<bool()>& done) const {
        auto quietSince = std::chrono::steady_clock::now();
        pumpUntil([&] {
            if (done()) return true;
            const auto now = std::chrono::steady_clock::now();
            if (g_main_context_pending(nullptr) || sim().application->menuTracking().isTracking()) quietSince = now;
            return now - quietSince > std::chrono::milliseconds(100);
        }, 2.0);
        return done();
    }

    // The model's pending work and GTK's, once the act itself was seen.
    void settleBriefly() const {
        GtkDesktop::pumpUntil([] { return false; }, 0.05, [this] { sim().runLoop->runUntilIdle(); });
    }

    // A key as a person gives it to the control the click focused: a
    // character in a field, a shortcut with modifiers in a recorder (each a
    // new one), else an arrow.
    void pressKeyFor(ui::Control& control, GtkWidget* widget) {
        const GdkPoint over = GtkDesktop::screenPoint(widget);
        if (dynamic_cast<ui::TextField*>(&control) != nullptr) {
            GtkDesktop::shared()->typeText("1", over);
        } else if (dynamic_cast<ui::ShortcutRecorder*>(&control) != nullptr) {
            GtkDesktop::shared()->pressKeyWith({GDK_KEY_Control_L, GDK_KEY_Alt_L}, GDK_KEY_a + shortcutsRecorded_++);
        } else {
            GtkDesktop::shared()->pressKey(GDK_KEY_Up, over);
        }
    }

    // Each segment clicked in turn (a selecting one shows what it selects).
    void actOnSegments(ui::SegmentedControl& control, GtkWidget* widget) {
        GList* buttons = gtk_container_get_children(GTK_CONTAINER(widget));
        for (size_t segment = 0; segment < control.segmentCount(); ++segment) {
            auto* button = GTK_WIDGET(g_list_nth_data(buttons, static_cast<guint>(segment)));
            if (button == nullptr || !control.isEnabledForSegment(segment)) continue;
            const Fingerprint before = fingerprint();
            GtkDesktop::shared()->clickWidget(button);
            pumpUntil([&] { return !(fingerprint() == before); }, 2.0);
            settleBriefly();
            while (answerWhatAsks()) settle();
            if (sim().application->menuTracking().isTracking()) closeMenu();
        }
        g_list_free(buttons);
    }

    void closeMenu() {
        // Escape over the menu GTK draws.
        user().closeMenu();
        settleBriefly();
    }

    // What the act showed is toured, then closed: a menu by Escape, a popover
    // by a click elsewhere, a sheet by its Escape, a window by its close button.
    void closeWhatAppeared(const std::vector<ui::Window*>& windowsBefore, const std::vector<ui::Popover*>& popoversBefore,
                           int depth) {
        if (sim().application->menuTracking().isTracking()) closeMenu();
        for (ui::Popover* popover : shownPopovers()) {
            if (std::find(popoversBefore.begin(), popoversBefore.end(), popover) != popoversBefore.end()) continue;
            ++popoversSeen_;
            const Ref<ui::Window> window = popover->window();
            if (window) tour(*window, depth + 1);
            closePopoverOnScreen(*popover);
        }
        for (ui::Window* window : shownWindows()) {
            if (std::find(windowsBefore.begin(), windowsBefore.end(), window) != windowsBefore.end()) continue;
            ++windowsSeen_;
            const auto kept = std::static_pointer_cast<ui::Window>(window->shared_from_this());
            if (kept->isSheet()) ++sheetsSeen_;
            tour(*kept, depth + 1);
            if (kept->isSheet()) closeParentUnderSheet(*kept);
            closeWindowOnScreen(*kept);
        }
    }

    // The close button of the window a sheet is on, clicked while the sheet
    // shows; the window is brought back afterwards (as a person reopens it)
    // for the tour to go on.
    void closeParentUnderSheet(ui::Window& sheet) {
        ui::Window* parent = sheet.sheetParent();
        GtkWindow* shown = parent != nullptr && parent->isVisible() ? presenters().gtkWindowOf(*parent) : nullptr;
        if (shown == nullptr) return;
        const auto kept = std::static_pointer_cast<ui::Window>(parent->shared_from_this());
        gtk_window_close(shown);
        pumpUntil([&] { return !kept->isVisible(); }, 0.5);
        expectScreenFollowsModel("the window under a sheet closed");
        ++sheetParentsClosed_;
        if (kept->isVisible()) return;
        closeWindowOnScreen(sheet);
        kept->makeKeyAndOrderFront();
        pumpUntil([&] {
            GtkWindow* again = presenters().gtkWindowOf(*kept);
            return again != nullptr && gtk_widget_get_mapped(GTK_WIDGET(again));
        });
    }

    // Escape in a popover's own window (one next to the panel's icon), else
    // a click elsewhere. A popover that closes only by its own buttons
    // (application-defined) is closed as those would close it.
    void closePopoverOnScreen(ui::Popover& popover) {
        if (!popover.isShown()) return;
        if (const auto kept = keptOpen_.find(&popover); kept != keptOpen_.end()) {
            popover.setBehavior(kept->second);
            keptOpen_.erase(kept);
        }
        if (popover.behavior() == ui::PopoverBehavior::ApplicationDefined) {
            popover.close();
            settleBriefly();
            return;
        }
        GtkWindow* own = popover.window() ? presenters().gtkWindowOf(*popover.window()) : nullptr;
        if (own != nullptr && gtk_widget_get_mapped(GTK_WIDGET(own))) {
            GtkDesktop::shared()->pressKey(GDK_KEY_Escape, GtkDesktop::screenPoint(GTK_WIDGET(own)));
        } else {
            user().clickOutside();
        }
        EXPECT_TRUE(pumpUntil([&] { return !popover.isShown(); }, 2.0)) << "a popover that does not close";
        settleBriefly();
    }

    // The window's close button, as GTK takes it from the window manager
    // (for a sheet, its Escape, which it then is); a sheet that only its own
    // button ends (no Cancel) is ended by its last button, as a person must.
    void closeWindowOnScreen(ui::Window& window) {
        if (!window.isVisible()) return;
        if (GtkWindow* shown = presenters().gtkWindowOf(window)) {
            gtk_window_close(shown);
        }
        pumpUntil([&] { return !window.isVisible(); }, 2.0);
        if (window.isVisible()) user().closeWindow(window);
        if (window.isVisible() && window.isSheet()) {
            std::vector<Ref<ui::Control>> controls;
            collectControls(window.contentView(), controls);
            const auto last = std::find_if(controls.rbegin(), controls.rend(), [](const Ref<ui::Control>& control) {
                return isPushButton(*control) && control->isEnabled();
            });
            GtkWidget* button = last != controls.rend() ? presenters().widgetOf(**last) : nullptr;
            if (button != nullptr) GtkDesktop::shared()->clickWidget(button);
            pumpUntil([&] { return !window.isVisible(); }, 2.0);
        }
        EXPECT_FALSE(window.isVisible()) << "the window \"" << window.title() << "\" does not close";
        settleBriefly();
    }

    // What a person can choose in the status menu as it opens now: an
    // item (in submenus too), or a control of an item's view (a checkbox, a
    // button). The menu makes some items anew each time it opens (End
    // Session), so a choice is known by its place: the submenus it lies in,
    // and its tag and action among the items that share both.
    struct MenuChoice {
        std::string key;
        Ref<ui::MenuItem> item;
        Ref<ui::Button> control;  // of the item's view
        std::string title() const { return control ? control->title() : item->title(); }
    };
    std::vector<MenuChoice> choicesOfOpenMenu() const {
        std::vector<MenuChoice> choices;
        // Hidden ones are counted too: a section shown and hidden again moves no other item's place.
        using Siblings = std::map<std::string, int>;
        const auto placeOf = [](Siblings& siblings, int64_t tag, const ui::Action& action) {
            std::string place = std::to_string(tag) + " " + action.name;
            return place + " #" + std::to_string(siblings[place]++);
        };
        std::function<void(const Ref<ui::MenuItem>&, const std::string&, Siblings&, const Ref<ui::View>&, bool)> inView =
            [&](const Ref<ui::MenuItem>& item, const std::string& path, Siblings& siblings, const Ref<ui::View>& view,
                bool shown) {
                shown = shown && !view->isHidden();
                if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
                    const std::string place = path + " / " + placeOf(siblings, button->tag(), button->action());
                    if (shown && button->isEnabled()) choices.push_back({place, item, button});
                    return;
                }
                for (const auto& subview : view->subviews()) inView(item, path, siblings, subview, shown);
            };
        std::function<void(const ui::Menu&, const std::string&)> walk = [&](const ui::Menu& each,
                                                                            const std::string& path) {
            Siblings siblings;
            for (const auto& item : each.items()) {
                const std::string place = path + " > " + placeOf(siblings, item->tag(), item->action());
                if (item->isSeparatorItem() || item->isHidden()) continue;
                if (item->view()) {
                    Siblings controls;
                    inView(item, place, controls, item->view(), true);
                } else if (item->hasSubmenu()) {
                    walk(*item->submenu(), place);
                } else if (item->isEnabled() && item->action().name != kQuitAction) {
                    choices.push_back({place, item, nullptr});
                }
            }
        };
        if (const auto& open = sim().application->menuTracking().openMenu()) walk(*open, "");
        return choices;
    }
    std::vector<MenuChoice> statusMenuChoices() {
        if (!user().openMenu(app().status().statusMenu)) {
            ADD_FAILURE() << "the status menu does not open";
            return {};
        }
        auto choices = choicesOfOpenMenu();
        closeMenu();
        return choices;
    }

    // The choice made in the status menu, opened anew: an item chosen, a
    // control of an item's view clicked. What the menu shows in that place
    // now is chosen, not what it showed before.
    ::testing::AssertionResult choose(const MenuChoice& choice) {
        if (!user().openMenu(app().status().statusMenu)) {
            return ::testing::AssertionFailure() << "the menu does not open";
        }
        const auto now = choicesOfOpenMenu();
        const auto shown =
            std::find_if(now.begin(), now.end(), [&](const MenuChoice& each) { return each.key == choice.key; });
        if (shown == now.end()) {
            closeMenu();
            return ::testing::AssertionFailure() << "the menu opened again does not show it";
        }
        if (!shown->control) {
            if (choose(shown->item, true)) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "the menu refuses it";
        }
        const bool clicked = user().click(*shown->control);
        if (sim().application->menuTracking().isTracking()) closeMenu();
        settle();
        while (answerWhatAsks()) settle();
        if (clicked) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "a click on it is refused";
    }

    // The item chosen from the status menu, opened anew (or as open already).
    bool choose(const Ref<ui::MenuItem>& item, bool menuOpen = false) {
        if (!menuOpen && !user().openMenu(app().status().statusMenu)) return false;
        const auto before = shownPopovers();
        const bool chosen = user().chooseItem(item);
        // A popover is looked at, not left as the virtual display moves the focus.
        for (ui::Popover* popover : shownPopovers()) {
            if (std::find(before.begin(), before.end(), popover) == before.end()) {
                keptOpen_.emplace(popover, popover->behavior());
                popover->setBehavior(ui::PopoverBehavior::ApplicationDefined);
            }
        }
        settle();
        while (answerWhatAsks()) settle();
        return chosen;
    }

    std::chrono::steady_clock::time_point modalSince_;
    std::chrono::steady_clock::time_point lastModalPass_;
    uint64_t changesId_ = 0;
    uint64_t changes_ = 0;
    // The popovers kept open while looked at, with their own behaviour.
    std::map<ui::Popover*, ui::PopoverBehavior> keptOpen_;
    std::set<const ui::View*> actedOn_;
    std::set<const ui::TableView*> tablesRead_;
    std::set<std::string> toolbarItemsClicked_;
    guint shortcutsRecorded_ = 0;
    int acted_ = 0;
    std::set<const ui::View*> dimmed_;
    int tablesWithRows_ = 0;
    int boxesClicked_ = 0;
    int popoversSeen_ = 0;
    int windowsSeen_ = 0;
    int sheetsSeen_ = 0;
    int sheetParentsClosed_ = 0;
    int alertsSeen_ = 0;
    int choosersSeen_ = 0;
    int itemsChosen_ = 0;
};

TEST_F(InterfaceTour, EveryItemOfTheMenuAndWhatItShowsWorksForAPerson) {
    SKIP_WITHOUT_DESKTOP();
    ToolkitComplaints complaints;
    // Each choice the menu offers, the menu read anew after each: what an
    // earlier choice hid again (a session's controls once it ended) is shown
    // by the choice that first showed it, once more.
    std::map<std::string, MenuChoice> seen;
    std::map<std::string, std::optional<MenuChoice>> shownBy;
    std::set<std::string> chosen;
    std::set<std::string> shownAgain;
    std::optional<MenuChoice> last;
    const auto act = [&](const MenuChoice& choice) {
        SCOPED_TRACE("the menu's \"" + choice.title() + "\"");
        const auto windowsBefore = shownWindows();
        const auto popoversBefore = shownPopovers();
        const Fingerprint before = fingerprint();
        ASSERT_TRUE(choose(choice));
        EXPECT_FALSE(fingerprint() == before) << "choosing it changes nothing";
        closeWhatAppeared(windowsBefore, popoversBefore, 0);
        expectScreenFollowsModel(choice.title());
        last = choice;
    };
    while (chosen.size() < 500 && !HasFatalFailure()) {
        const auto choices = statusMenuChoices();
        for (const auto& choice : choices) {
            if (seen.emplace(choice.key, choice).second) shownBy[choice.key] = last;
        }
        const auto next = std::find_if(choices.begin(), choices.end(),
                                       [&](const MenuChoice& choice) { return chosen.count(choice.key) == 0; });
        if (next != choices.end()) {
            chosen.insert(next->key);
            act(*next);
            continue;
        }
        const auto hidden = std::find_if(seen.begin(), seen.end(), [&](const auto& each) {
            return chosen.count(each.first) == 0 && shownAgain.count(each.first) == 0 && shownBy[each.first];
        });
        if (hidden == seen.end()) break;
        shownAgain.insert(hidden->first);
        act(*shownBy[hidden->first]);
    }
    for (const auto& [key, choice] : seen) {
        EXPECT_EQ(chosen.count(key), 1u) << "the menu showed \"" << choice.title() << "\", which the tour never chose";
    }
    // The welcome window of a first start.
    {
        SCOPED_TRACE("the welcome window");
        for (ui::Window* window : shownWindows()) closeWindowOnScreen(*window);
        store("Show Welcome Window", 1);
        app().windows().showWelcomeWindowAtLaunch();
        settle();
        ASSERT_EQ(shownWindows().size(), 1u) << "the welcome window is not shown";
        closeWhatAppeared({}, shownPopovers(), 0);
    }
    // The tour reached every kind of thing a person opens.
    EXPECT_GE(tablesWithRows_, 5);
    EXPECT_GE(boxesClicked_, 2);
    EXPECT_GT(popoversSeen_, 0);
    EXPECT_GT(sheetsSeen_, 0);
    EXPECT_GT(sheetParentsClosed_, 0);
    EXPECT_GT(alertsSeen_, 0);
    EXPECT_GT(choosersSeen_, 0);
    EXPECT_FALSE(dimmed_.empty());
    EXPECT_GT(itemsChosen_, 0);
    RecordProperty("controls", acted_);
    EXPECT_EQ(complaints.heard(), std::vector<std::string>{});
    // Last, the menu's Quit ends the program.
    ASSERT_TRUE(user().openMenu(app().status().statusMenu));
    const auto& items = app().status().statusMenu->items();
    const auto quit = std::find_if(items.begin(), items.end(), [](const auto& item) { return item->action().name == kQuitAction; });
    ASSERT_NE(quit, items.end());
    ASSERT_TRUE(user().chooseItem(*quit));
    EXPECT_TRUE(sim().application->isTerminated());
}

// Every window the menu opens (and the welcome window), closed by its close
// button while each popover the menu opens is shown, and the other way round.
TEST_F(InterfaceTour, WindowsCloseInAnyOrderWhileAPopoverIsShown) {
    SKIP_WITHOUT_DESKTOP();
    ToolkitComplaints complaints;
    std::vector<MenuChoice> opensWindow;
    std::vector<MenuChoice> opensPopover;
    for (const auto& choice : statusMenuChoices()) {
        if (choice.control) continue;
        const auto windowsBefore = shownWindows();
        const auto popoversBefore = shownPopovers();
        ASSERT_TRUE(choose(choice));
        if (shownPopovers().size() > popoversBefore.size()) opensPopover.push_back(choice);
        if (shownWindows().size() > windowsBefore.size()) opensWindow.push_back(choice);
        for (ui::Popover* popover : shownPopovers()) closePopoverOnScreen(*popover);
        for (ui::Window* window : shownWindows()) closeWindowOnScreen(*window);
    }
    ASSERT_FALSE(opensWindow.empty());
    ASSERT_FALSE(opensPopover.empty());
    for (const auto& windowItem : opensWindow) {
        for (const auto& popoverItem : opensPopover) {
            for (const bool popoverFirst : {false, true}) {
                SCOPED_TRACE("\"" + windowItem.title() + "\" and \"" + popoverItem.title() + "\"" +
                             (popoverFirst ? ", the popover first" : ""));
                ASSERT_TRUE(choose(popoverFirst ? popoverItem : windowItem));
                ASSERT_TRUE(choose(popoverFirst ? windowItem : popoverItem));
                for (ui::Window* window : shownWindows()) closeWindowOnScreen(*window);
                expectScreenFollowsModel("the window closed");
                for (ui::Popover* popover : shownPopovers()) closePopoverOnScreen(*popover);
                EXPECT_TRUE(shownPopovers().empty());
                EXPECT_TRUE(shownWindows().empty());
            }
        }
    }
    // The welcome window of a first start, closed while each popover of the menu is shown.
    for (const auto& popoverItem : opensPopover) {
        SCOPED_TRACE("the welcome window and \"" + popoverItem.title() + "\"");
        store("Show Welcome Window", 1);
        app().windows().showWelcomeWindowAtLaunch();
        ASSERT_TRUE(choose(popoverItem));
        for (ui::Window* window : shownWindows()) closeWindowOnScreen(*window);
        expectScreenFollowsModel("the welcome window closed");
        for (ui::Popover* popover : shownPopovers()) closePopoverOnScreen(*popover);
        EXPECT_TRUE(shownWindows().empty());
    }
    // All the windows at once with a popover, closed first to last and last to first.
    for (const bool lastFirst : {false, true}) {
        SCOPED_TRACE(lastFirst ? "the windows closed last to first" : "the windows closed first to last");
        for (const auto& windowItem : opensWindow) ASSERT_TRUE(choose(windowItem));
        ASSERT_TRUE(choose(opensPopover.front()));
        auto windows = shownWindows();
        if (lastFirst) std::reverse(windows.begin(), windows.end());
        for (ui::Window* window : windows) {
            closeWindowOnScreen(*window);
            expectScreenFollowsModel("a window closed");
        }
        for (ui::Popover* popover : shownPopovers()) closePopoverOnScreen(*popover);
        EXPECT_TRUE(shownWindows().empty());
    }
    EXPECT_EQ(complaints.heard(), std::vector<std::string>{});
}

}  // namespace
