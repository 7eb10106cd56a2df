// The stand-in user's choices on a pop-up beside a person's on GTK's combo
// box: the menu dropped down and an item clicked in it, then the same choice
// made by the stand-in. Korvane must hear the same (the menu's delegate, the
// pop-up's action) and end with the same selected item, or the application
// tests prove what a person on a desktop never sees.

#include <gdk/gdkkeysyms.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/ui/MenuDelegate.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/PopUpButton.h"
#include "tests/gtk/ModelOnScreen.h"
#include "tests/gtk/ShownByGtk.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {

// What Korvane hears of a choice, in order.
class Heard : public ui::MenuDelegate {
public:
    void menuWillOpen(ui::Menu&) override { log.push_back("opens"); }
    void menuDidClose(ui::Menu&) override { log.push_back("closes"); }
    void menuWillHighlightItem(ui::Menu&, ui::MenuItem* item) override {
        log.push_back("over " + (item ? item->title() : std::string("nothing")));
    }
    std::vector<std::string> log;
};

// What the choice ended in: the pop-up's selected item and what was heard.
struct Outcome {
    bool taken = false;
    std::string selected;
    std::vector<std::string> heard;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << (outcome.taken ? "taken, " : "refused, ") << "selected \"" << outcome.selected << "\", heard "
         << ::testing::PrintToString(outcome.heard);
}

struct Choice {
    const char* name;
    const char* title;  // the item a person clicks
    std::function<bool(platform::sim::ScriptedUser&, ui::PopUpButton&)> standIn;
    bool taken;
};

class StandInBesideGtkPopUps : public ModelOnScreen, public ::testing::WithParamInterface<Choice> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        makeWindow({100, 300, 300, 120});
        popUp_->addItemsWithTitles({"First", "Second", "Pictured", "Dimmed", "Last"});
        popUp_->itemAtIndex(4)->setTag(40);
        popUp_->itemAtIndex(2)->setImage(platform::graphics::Image::make({16, 16}, [](platform::graphics::Context& c) {
            c.fillRect({2, 2, 12, 12});
            return true;
        }));
        popUp_->itemAtIndex(3)->setEnabled(false);
        popUp_->menu()->setDelegate(&heard_);
        popUp_->setAction([this](platform::Object*) { heard_.log.push_back("acts on " + popUp_->titleOfSelectedItem()); });
        popUp_->setFrame({20, 40, 200, 30});
        window_->contentView()->addSubview(popUp_);
        window_->makeKeyAndOrderFront();
        ASSERT_TRUE(pumpUntil([&] { return mapped(*popUp_); }));
        user_ = std::make_unique<platform::sim::ScriptedUser>(*sim_->application);
    }
    void TearDown() override {
        user_.reset();
        ModelOnScreen::TearDown();
    }

    void startOver() {
        popUp_->selectItemAtIndex(0);
        pumpUntil([&] { return gtk_combo_box_get_active(GTK_COMBO_BOX(widget(*popUp_))) == 0; });
        heard_.log.clear();
    }
    bool menuDown() const {
        gboolean shown = FALSE;
        g_object_get(widget(*popUp_), "popup-shown", &shown, nullptr);
        return shown != FALSE;
    }
    // The combo box's menu row at the position, as GTK shows it.
    GtkWidget* menuRow(int64_t position) const {
        AtkObject* shownMenu = gtk_combo_box_get_popup_accessible(GTK_COMBO_BOX(widget(*popUp_)));
        GtkWidget* menu = shownMenu ? gtk_accessible_get_widget(GTK_ACCESSIBLE(shownMenu)) : nullptr;
        if (menu == nullptr || position < 0) return nullptr;
        GList* rows = gtk_container_get_children(GTK_CONTAINER(menu));
        auto* row = static_cast<GtkWidget*>(g_list_nth_data(rows, static_cast<guint>(position)));
        g_list_free(rows);
        return row;
    }
    bool tracking() const { return sim_->application->menuTracking().isTracking(); }
    Outcome outcome(bool taken) const { return Outcome{taken, popUp_->titleOfSelectedItem(), heard_.log}; }

    // A person on GTK: the combo box's button drops the menu down (as a
    // click on it does), a click through the X server on the item, and
    // Escape when the click did not end the menu.
    Outcome chosenOnGtk(const std::string& title) {
        startOver();
        GtkWidget* button = nullptr;
        gtk_container_forall(
            GTK_CONTAINER(widget(*popUp_)),
            +[](GtkWidget* child, gpointer into) {
                auto& found = *static_cast<GtkWidget**>(into);
                if (found == nullptr) found = shown::findWidget(child, GTK_TYPE_TOGGLE_BUTTON);
            },
            &button);
        EXPECT_NE(button, nullptr);
        if (button == nullptr) return {};
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), TRUE);
        GtkWidget* item = nullptr;
        EXPECT_TRUE(pumpUntil([&] {
            item = menuRow(popUp_->indexOfItemWithTitle(title));
            return menuDown() && tracking() && item != nullptr && gtk_widget_get_mapped(item);
        })) << "the menu did not come down";
        if (item == nullptr) return {};
        pumpUntil([] { return false; }, 0.3);
        const GdkPoint at = GtkDesktop::screenPoint(item);
        GtkDesktop::shared()->click(at);
        if (!pumpUntil([&] { return !menuDown() && !tracking(); }, 2.0)) {
            GtkDesktop::shared()->pressKey(GDK_KEY_Escape, at);
        }
        EXPECT_TRUE(pumpUntil([&] { return !menuDown() && !tracking(); })) << "the menu stays down";
        pumpUntil([] { return false; }, 0.2);
        return outcome(popUp_->titleOfSelectedItem() == title);
    }

    Outcome chosenByTheStandIn(const Choice& choice) {
        startOver();
        const bool taken = choice.standIn(*user_, *popUp_);
        sim_->runLoop->runUntilIdle();
        EXPECT_FALSE(tracking()) << "the stand-in left the menu open";
        return outcome(taken);
    }

    Ref<ui::PopUpButton> popUp_ = std::make_shared<ui::PopUpButton>();
    Heard heard_;
    std::unique_ptr<platform::sim::ScriptedUser> user_;
};

TEST_P(StandInBesideGtkPopUps, ChoosesAsAPersonDoesOnTheComboBox) {
    const Choice& choice = GetParam();
    const Outcome onGtk = chosenOnGtk(choice.title);
    EXPECT_EQ(onGtk.taken, choice.taken) << "on GTK: " << ::testing::PrintToString(onGtk);
    EXPECT_EQ(onGtk.selected, choice.taken ? choice.title : "First");
    EXPECT_EQ(chosenByTheStandIn(choice), onGtk);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, StandInBesideGtkPopUps,
    ::testing::Values(
        Choice{"ByIndex", "Second", [](auto& user, auto& popUp) { return user.choose(popUp, 1); }, true},
        Choice{"ByTitle", "Last", [](auto& user, auto& popUp) { return user.chooseTitle(popUp, "Last"); }, true},
        Choice{"ByTag", "Last", [](auto& user, auto& popUp) { return user.chooseTag(popUp, 40); }, true},
        Choice{"AnItemWithAPicture", "Pictured",
               [](auto& user, auto& popUp) { return user.chooseTitle(popUp, "Pictured"); }, true},
        Choice{"ADisabledItemRefused", "Dimmed", [](auto& user, auto& popUp) { return user.choose(popUp, 3); },
               false}),
    [](const ::testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

}  // namespace
