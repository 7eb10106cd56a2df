// Every declared checkbox as a person meets it: its caption and its help
// topic have texts, and its box is in a pane of the preferences window. A
// new checkbox setting is checked here from its declaration alone, known by
// what declares it (a CheckboxDeclaration, which also has the compiler
// refuse it without a caption), whatever else it holds.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/DeclaredSettings.h"
#include "interface/help/KorvHelpMessages.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarItem.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/preferences/PreferencesWindow.h"

namespace {

namespace ui = platform::ui;

// The declarations of the settings that have a box of their own.
std::vector<const SettingDeclaration*> declaredCheckboxes() {
    std::vector<const SettingDeclaration*> boxes;
    for (const SettingDeclaration* declared : declaredSettings()) {
        if (declared->checkbox) {
            boxes.push_back(declared);
        }
    }
    return boxes;
}

// The identifiers of the checkboxes among a view's subviews, however deep.
void collectCheckboxes(const ui::View& view, std::set<std::string>& found) {
    for (const auto& inner : view.subviews()) {
        const auto* button = dynamic_cast<const ui::Button*>(inner.get());
        if (button != nullptr && button->buttonType() == ui::ButtonType::Switch) {
            found.insert(button->identifier);
        }
        collectCheckboxes(*inner, found);
    }
}

void collectPickers(const ui::View& view, std::vector<ui::SegmentedControl*>& found) {
    for (const auto& inner : view.subviews()) {
        if (auto* picker = dynamic_cast<ui::SegmentedControl*>(inner.get())) {
            found.push_back(picker);
        }
        collectPickers(*inner, found);
    }
}

class DeclaredCheckboxes : public AppFixture {};

// A caption missing from the strings table would show its raw key; a topic
// out of the table, the help's went-wrong message. A caption is a box's: one
// on another declaration would be shown nowhere.
TEST_F(DeclaredCheckboxes, EachCaptionAndHelpTopicHasItsText) {
    for (const SettingDeclaration* declared : declaredSettings()) {
        EXPECT_TRUE(declared->caption.empty() || declared->checkbox)
            << declared->key << " has a caption but is not declared as a checkbox";
    }
    const platform::StringsTable& strings = *sim().strings;
    const ui::SystemVersion version{10, 14, 0};
    const auto unknownTopic = KorvHelpMessages::getMessage(strings, version, 0, true, true);
    ASSERT_FALSE(declaredCheckboxes().empty());
    for (const SettingDeclaration* declared : declaredCheckboxes()) {
        SCOPED_TRACE(declared->key);
        EXPECT_TRUE(strings.contains(declared->caption)) << declared->caption;
        if (declared->helpTopic != SettingDeclaration::kNoHelpTopic) {
            EXPECT_NE(KorvHelpMessages::getMessage(strings, version, declared->helpTopic, true, true), unknownTopic)
                << "topic " << declared->helpTopic;
        }
    }
}

// The window is opened and each pane and group shown from the toolbar and
// the pickers, as a person does; a box is known by its identifier, the key it
// stores.
TEST_F(DeclaredCheckboxes, EachBoxIsInAPaneOfThePreferencesWindow) {
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(app().prefs().prefsWindow->isVisible());
    std::set<std::string> placed;
    const auto shown = [this]() -> const ui::View& { return *app().prefs().prefsWindow->contentView(); };
    for (const auto& item : app().prefs().prefsToolbar->items()) {
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, item->itemIdentifier()));
        collectCheckboxes(shown(), placed);
        // A pane that shows one group at a time, by a picker: each of its groups.
        std::vector<ui::SegmentedControl*> pickers;
        collectPickers(shown(), pickers);
        for (ui::SegmentedControl* picker : pickers) {
            for (size_t segment = 0; segment < picker->segmentCount(); ++segment) {
                // A picker a person cannot use (hidden, dimmed) shows nothing new.
                if (user().clickSegment(*picker, segment)) {
                    collectCheckboxes(shown(), placed);
                }
            }
        }
    }
    for (const SettingDeclaration* declared : declaredCheckboxes()) {
        EXPECT_TRUE(placed.contains(std::string(declared->key))) << declared->key << " has no box in any pane";
    }
}

}  // namespace
